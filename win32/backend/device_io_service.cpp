/*
 * Refuses every I/O control, setting the returned byte count to 0 where the caller asked for it
 * and giving the reason as the last error.
 */
#include "win32/backend/device_io_service.h"

#include <windows.h>

#include "win32/backend/handles.h"

namespace win32 {

bool DeviceIoService::kernelIoControl(std::uint32_t, const void*, std::uint32_t, void*,
                                      std::uint32_t, std::uint32_t* returned) {
    if (returned != nullptr) {
        *returned = 0;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool DeviceIoService::deviceIoControl(platform::Handle device, std::uint32_t, const void*,
                                      std::uint32_t, void*, std::uint32_t,
                                      std::uint32_t* returned) {
    if (returned != nullptr) {
        *returned = 0;
    }
    // GetFileType returns FILE_TYPE_UNKNOWN both on failure and for an open handle of unknown
    // type. Only the last error tells them apart, so it must be cleared first.
    SetLastError(NO_ERROR);
    const DWORD type = device.valid() ? GetFileType(native(device)) : FILE_TYPE_UNKNOWN;
    const bool open = device.valid() && (type != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR);
    SetLastError(open ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace win32
