#pragma once
// The kinds of remote call, for the link's faults ("the next CeWriteFile fails").
//
// Connect is the connection attempt that CeRapiInitEx starts: a fault there lets the call
// succeed and the attempt end with a failure result. A fault on CeRapiInitEx makes the call
// itself return a failure result.
#include <cstdint>

namespace sim::link {

enum class RapiCall : std::uint8_t {
    InitEx,
    Connect,
    CreateFile,
    WriteFile,
    ReadFile,
    CloseHandle,
    CreateProcess,
    RegOpenKey,
    RegCreateKey,
    RegQueryValue,
    RegSetValue,
    RegDeleteValue,
    RegCloseKey,
    DeleteFile,
    GetFileAttributes,
    FindAllFiles,
    CopyFile,
    GetStoreInformation,
    GetDiskFreeSpace,
};

}  // namespace sim::link
