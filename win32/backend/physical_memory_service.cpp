#include "win32/backend/physical_memory_service.h"

#include <windows.h>

namespace win32 {

volatile std::uint32_t* PhysicalMemoryService::mapPhysical(std::uint32_t, std::uint32_t,
                                                           std::uint32_t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

bool PhysicalMemoryService::unmapPhysical(volatile std::uint32_t*) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace win32
