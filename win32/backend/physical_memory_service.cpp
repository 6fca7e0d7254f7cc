/*
 * Answers mapping requests for one register, with a word owned by QXAPI.dll, and refuses others.
 */
#include "win32/backend/physical_memory_service.h"

#include <windows.h>

namespace win32 {

namespace {

constexpr std::uint32_t kButtonRegister = 0x804210ECu;

// The register the stand-in QXAPI.dll keeps while it holds the simulator's device connection.
volatile std::uint32_t* bridgedButtonRegister() {
    // This finds the DLL only if the process has already loaded it, and adds no reference; the
    // lookup is repeated on each call.
    const HMODULE qxapi = GetModuleHandleW(L"QXAPI.dll");
    if (qxapi == nullptr) {
        return nullptr;
    }
    using Getter = volatile std::uint32_t* (*)();
    const auto getter =
        reinterpret_cast<Getter>(reinterpret_cast<void*>(GetProcAddress(qxapi, "TalvikButtonRegister")));
    return getter != nullptr ? getter() : nullptr;
}

}  // namespace

volatile std::uint32_t* PhysicalMemoryService::mapPhysical(std::uint32_t address,
                                                           std::uint32_t size, std::uint32_t) {
    // Address and size must both match; a missing word falls through to the same error.
    if (address == kButtonRegister && size == sizeof(std::uint32_t)) {
        if (volatile std::uint32_t* word = bridgedButtonRegister()) {
            return word;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

bool PhysicalMemoryService::unmapPhysical(volatile std::uint32_t* word) {
    // Without the null test, a null argument would equal a missing word and count as success.
    // Nothing is released here.
    if (word != nullptr && word == bridgedButtonRegister()) {
        return true;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace win32
