#pragma once
// The remote API of the desktop synchronisation link, "RAPI.dll", as a PC program sees it: the
// functions by which it reaches the cradled handheld's files, programs and registry.
//
// The PC program binds the library when it is loaded (System::rapi); a PC without it does not
// start such a program. Every call acts on the handheld at the other end of the cradle link, so
// handles and keys given out here are the handheld's, valid only in these calls (close them with
// CeCloseHandle and CeRegCloseKey, never with the PC's own calls). On a machine without a link,
// and while no connection is up, every call fails.
//
// Results keep the platform's shapes: the initialisation calls return a 32-bit result code that
// is negative on failure; file and process calls return a handle or a nonzero/zero success flag;
// the registry calls return a platform error code (kErrorSuccess on success). A failing file or
// process call leaves its reason where CeGetLastError reads it.
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform::rapi {

inline constexpr char16_t kLibraryName[] = u"RAPI.dll";

// 32-bit result codes of the initialisation calls: negative means failure.
inline constexpr std::int32_t kSOk = 0;
inline constexpr std::int32_t kEFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kEUnexpected = static_cast<std::int32_t>(0x8000FFFFu);
// CeRapiInitEx while this program's link is already initialised.
inline constexpr std::int32_t kAlreadyInitialized = static_cast<std::int32_t>(0x80041001u);

constexpr bool failed(std::int32_t result) {
    return result < 0;
}
constexpr bool succeeded(std::int32_t result) {
    return result >= 0;
}

// The initialisation record. The caller sets `size` to 12 (kRapiInitSize) and the rest to zero;
// on a non-negative result of CeRapiInitEx, `initEvent` is an event of the PC program's own
// (waited on with Kernel calls, and not to be closed by it) that is signalled when the connection
// attempt has finished, and `initResult` then tells its outcome (negative: no connection).
struct RapiInit {
    std::uint32_t size = 0;
    Handle initEvent{};
    std::int32_t initResult = 0;
};
inline constexpr std::uint32_t kRapiInitSize = 12;
static_assert(sizeof(RapiInit) == kRapiInitSize);

// What CeCreateProcess fills in: the handheld's handles and ids of the started program.
struct ProcessInformation {
    Handle process{};
    Handle thread{};
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
};

}  // namespace platform::rapi

namespace platform {

class Rapi {
public:
    virtual ~Rapi() = default;

    // Starts the connection attempt (see RapiInit). Returns kAlreadyInitialized when this
    // program has initialised the link and not uninitialised it since, and a negative result
    // (kEFail, kEUnexpected) when no attempt can be started; the record is then left as given.
    virtual std::int32_t CeRapiInitEx(rapi::RapiInit* init) = 0;
    // Ends this program's use of the link, connected or not; its event goes with it.
    virtual std::int32_t CeRapiUninit() = 0;
    // The reason of the last failing file or process call of the calling thread.
    virtual std::uint32_t CeGetLastError() = 0;

    // Files on the handheld. `security` and `templateFile` must be null / kNullHandle. Returns
    // kInvalidHandle on failure.
    virtual Handle CeCreateFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                                const void* security, std::uint32_t disposition,
                                std::uint32_t attributes, Handle templateFile) = 0;
    // Nonzero (true) on success, with `*written` bytes written; `overlapped` must be null.
    virtual bool CeWriteFile(Handle file, const void* buffer, std::uint32_t toWrite,
                             std::uint32_t* written, void* overlapped) = 0;
    virtual bool CeReadFile(Handle file, void* buffer, std::uint32_t toRead, std::uint32_t* read,
                            void* overlapped) = 0;
    virtual bool CeCloseHandle(Handle object) = 0;

    // Starts the program image at `applicationName` on the handheld; the program runs there. The
    // arguments the handheld does not take (attributes, inheritance, environment, folder, start-up
    // information) must be null / false / 0. Nonzero (true) on success with `*information`
    // filled; the handles in it are the handheld's and stay valid until CeCloseHandle.
    virtual bool CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                                 const void* processAttributes, const void* threadAttributes,
                                 bool inheritHandles, std::uint32_t creationFlags,
                                 void* environment, const char16_t* currentDirectory,
                                 void* startupInfo, rapi::ProcessInformation* information) = 0;

    // The handheld's registry, under its kHKeyLocalMachine (and kHKeyCurrentUser). Same rules as
    // Registry: with `data` null the query reports type and size; a buffer too small gives
    // kErrorMoreData with the size needed. `reserved` arguments must be 0 / null.
    virtual std::uint32_t CeRegOpenKeyEx(RegKey key, const char16_t* subKey, std::uint32_t options,
                                         std::uint32_t access, RegKey* result) = 0;
    // Creates the key (and every missing one on the path). `className` and `security` are not
    // used; `disposition` may be null.
    virtual std::uint32_t CeRegCreateKeyEx(RegKey key, const char16_t* subKey,
                                           std::uint32_t reserved, const char16_t* className,
                                           std::uint32_t options, std::uint32_t access,
                                           const void* security, RegKey* result,
                                           std::uint32_t* disposition) = 0;
    virtual std::uint32_t CeRegQueryValueEx(RegKey key, const char16_t* name,
                                            std::uint32_t* reserved, std::uint32_t* type,
                                            std::uint8_t* data, std::uint32_t* size) = 0;
    virtual std::uint32_t CeRegSetValueEx(RegKey key, const char16_t* name, std::uint32_t reserved,
                                          std::uint32_t type, const std::uint8_t* data,
                                          std::uint32_t size) = 0;
    virtual std::uint32_t CeRegDeleteValue(RegKey key, const char16_t* name) = 0;
    virtual std::uint32_t CeRegCloseKey(RegKey key) = 0;
};

}  // namespace platform
