#pragma once
// The remote API of one PC program: its connection over the cradle link and its remote handles
// and keys on the handheld.
//
// A session starts uninitialised. CeRapiInitEx gives the program an event of its own and starts
// a connection attempt, which connects after the link's delay while the handheld is cradled
// (an attempt made out of the cradle waits for the cradle); the event is then set and the
// record's result tells the outcome. Calls work only while connected, in the same stay in the
// cradle: once the handheld has left it they fail with kErrorNotReady (registry calls return it,
// file and process calls leave it for CeGetLastError) until the program uninitialises and
// connects again. Closing a remote handle or key always releases it.
//
// A service without a link (the handheld's programs) fails every call.
//
// Beyond the functions of platform::Rapi the service has the library's other file and store
// calls, which no program of the kit makes but a desktop tool reaching the handheld through the
// simulator's cradle bridge may: delete, attributes, finding files by a pattern, copying on the
// handheld, and the stores' space. They follow the same rules (connection, faults, last error).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sim/fs/file_system.h"

#include "platform/rapi.h"
#include "sim/kernel/handle_table.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"
#include "sim/link/cradle_link.h"
#include "sim/link/link_session.h"
#include "sim/link/remote_file.h"
#include "sim/registry/registry_service.h"

namespace sim::link {

// Why a call failed while no connection was up.
inline constexpr std::uint32_t kErrorLinkDown = platform::kErrorNotReady;

class RapiService final : public platform::Rapi, private LinkSession {
public:
    // `process` is the PC program's, for its event handle; `link` may be null.
    RapiService(kernel::Scheduler& scheduler, kernel::KernelProcess& process, CradleLink* link);
    ~RapiService() override;
    RapiService(const RapiService&) = delete;
    RapiService& operator=(const RapiService&) = delete;

    // The event the last CeRapiInitEx gave the program: the library's, not the program's to
    // close; it goes with the process.
    platform::Handle initEventHandle() const { return initEventHandle_; }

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

    // --- The library's other calls. ---
    bool CeDeleteFile(const char16_t* path);
    // kInvalidFileAttributes on failure.
    std::uint32_t CeGetFileAttributes(const char16_t* path);
    // The entries of the folder `pattern` names whose names match its last part ('*' any run of
    // characters, '?' any one, case ignored): "\Storage Card\*.bin".
    bool CeFindAllFiles(const char16_t* pattern, std::vector<fs::DirectoryEntry>* found);
    // Copies a file on the handheld; with `failIfExists` an existing `newName` fails the copy
    // with kErrorFileExists. No byte crosses the link.
    bool CeCopyFile(const char16_t* existingName, const char16_t* newName, bool failIfExists);
    // The built-in store's size and free bytes.
    bool CeGetStoreInformation(std::uint64_t* storeSize, std::uint64_t* freeSize);
    // The space of the file system a folder lies on: free to the caller, total, total free.
    bool CeGetDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeToCaller,
                              std::uint64_t* totalBytes, std::uint64_t* totalFree);

    // Observations for tests.
    bool initialised() const { return state_ != State::Idle; }
    bool connected() const;
    std::size_t openRemoteHandles() const { return handles_.openCount(); }

private:
    enum class State { Idle, Attempting, Connected, Failed };

    void linkCradled() override;
    void linkUncradled() override;
    void armAttempt();
    void finishAttempt();
    // The checks every remote call makes after entering: the connection, and a fault set for
    // its kind. kErrorSuccess when the call may go on.
    std::uint32_t begin(RapiCall call);
    void setLastError(const kernel::SimThread& self, std::uint32_t error);
    bool fail(const kernel::SimThread& self, std::uint32_t error);
    RemoteFile* findFile(platform::Handle handle);

    kernel::Scheduler& scheduler_;
    kernel::KernelProcess& process_;
    CradleLink* link_;
    State state_ = State::Idle;
    std::uint64_t connectedGeneration_ = 0;
    platform::rapi::RapiInit* record_ = nullptr;
    std::shared_ptr<kernel::Event> initEvent_;
    platform::Handle initEventHandle_{};
    kernel::CallbackTimer attemptTimer_;
    kernel::HandleTable handles_;
    std::unique_ptr<registry::RegistryService> registry_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lastErrors_;  // thread id, error
};

}  // namespace sim::link
