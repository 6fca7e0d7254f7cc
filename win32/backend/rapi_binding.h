#pragma once
// The remote API as TalvikDesktop sees it, on the functions of "RAPI.dll" that the program
// imported (a table of them, filled by the program's entry). Records and handles are translated
// between the platform's shapes and the library's.
//
// The connection record: the library fills in the outcome of an attempt asynchronously, in a
// record of its own shape, so the binding keeps that record, hands the program an event of its
// own, and when the library's event fires (a thread-pool wait) copies the outcome into the
// program's record before setting the program's event. CeRapiUninit stops that relay (waiting
// for a copy under way) before the library's own uninitialisation, so nothing is written into
// the program's record after it. A program must keep its record until the event fires or until
// it calls CeRapiUninit, which TalvikDesktop does.
//
// A program that does not import the library gets the unbound table: every call fails (the
// initialisation with kEFail, the others with kErrorNotReady), as on a machine without a link.
#include <windows.h>

#include <memory>

#include "platform/rapi.h"
#include "win32/standins/rapi_exports.h"

namespace win32 {

struct RapiFunctions {
    decltype(&::CeRapiInitEx) initEx = nullptr;
    decltype(&::CeRapiUninit) uninit = nullptr;
    decltype(&::CeGetLastError) getLastError = nullptr;
    decltype(&::CeCreateFile) createFile = nullptr;
    decltype(&::CeWriteFile) writeFile = nullptr;
    decltype(&::CeReadFile) readFile = nullptr;
    decltype(&::CeCloseHandle) closeHandle = nullptr;
    decltype(&::CeCreateProcess) createProcess = nullptr;
    decltype(&::CeRegOpenKeyEx) regOpenKeyEx = nullptr;
    decltype(&::CeRegCreateKeyEx) regCreateKeyEx = nullptr;
    decltype(&::CeRegQueryValueEx) regQueryValueEx = nullptr;
    decltype(&::CeRegSetValueEx) regSetValueEx = nullptr;
    decltype(&::CeRegDeleteValue) regDeleteValue = nullptr;
    decltype(&::CeRegCloseKey) regCloseKey = nullptr;

    bool bound() const { return initEx != nullptr; }
};

class RapiBinding final : public platform::Rapi {
public:
    // `functions` null or unbound: the program does not import the library.
    explicit RapiBinding(const RapiFunctions* functions);
    ~RapiBinding() override;
    RapiBinding(const RapiBinding&) = delete;
    RapiBinding& operator=(const RapiBinding&) = delete;

    std::int32_t CeRapiInitEx(platform::rapi::RapiInit* init) override;
    std::int32_t CeRapiUninit() override;
    std::uint32_t CeGetLastError() override;
    platform::Handle CeCreateFile(const char16_t* path, std::uint32_t access,
                                  std::uint32_t shareMode, const void* security,
                                  std::uint32_t disposition, std::uint32_t attributes,
                                  platform::Handle templateFile) override;
    bool CeWriteFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                     std::uint32_t* written, void* overlapped) override;
    bool CeReadFile(platform::Handle file, void* buffer, std::uint32_t toRead, std::uint32_t* read,
                    void* overlapped) override;
    bool CeCloseHandle(platform::Handle object) override;
    bool CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                         const void* processAttributes, const void* threadAttributes,
                         bool inheritHandles, std::uint32_t creationFlags, void* environment,
                         const char16_t* currentDirectory, void* startupInfo,
                         platform::rapi::ProcessInformation* information) override;
    std::uint32_t CeRegOpenKeyEx(platform::RegKey key, const char16_t* subKey,
                                 std::uint32_t options, std::uint32_t access,
                                 platform::RegKey* result) override;
    std::uint32_t CeRegCreateKeyEx(platform::RegKey key, const char16_t* subKey,
                                   std::uint32_t reserved, const char16_t* className,
                                   std::uint32_t options, std::uint32_t access,
                                   const void* security, platform::RegKey* result,
                                   std::uint32_t* disposition) override;
    std::uint32_t CeRegQueryValueEx(platform::RegKey key, const char16_t* name,
                                    std::uint32_t* reserved, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) override;
    std::uint32_t CeRegSetValueEx(platform::RegKey key, const char16_t* name,
                                  std::uint32_t reserved, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) override;
    std::uint32_t CeRegDeleteValue(platform::RegKey key, const char16_t* name) override;
    std::uint32_t CeRegCloseKey(platform::RegKey key) override;

private:
    static void CALLBACK attemptFinished(void* binding, BOOLEAN timedOut);
    void stopRelay();
    // False with kErrorNotReady as the calling thread's last error when unbound.
    bool bound();

    RapiFunctions functions_;
    // The record of the latest attempt the library took: the library writes its outcome there
    // when the attempt finishes, so it stays where it is until the next attempt replaces it.
    std::unique_ptr<RAPIINIT> record_;
    platform::rapi::RapiInit* programRecord_ = nullptr;
    HANDLE programEvent_ = nullptr;
    HANDLE wait_ = nullptr;
};

}  // namespace win32
