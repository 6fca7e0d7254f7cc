/*
 * Carries out a PC program's remote calls on the handheld at the other end of the cradle link.
 * CeRapiInitEx starts an attempt that a timer finishes later; the connection then lasts until an
 * uncradle or CeRapiUninit. The calls that need it go through begin(), which checks the connection
 * and takes a planned fault before the arguments are looked at, while the two close calls release
 * first and check afterwards. File and program calls leave their error in a record kept per
 * thread, whereas registry calls return it. Only CeReadFile and CeWriteFile take the link's time.
 */
#include "sim/link/rapi_service.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/link/name_pattern.h"

namespace sim::link {

namespace rapi = platform::rapi;
using platform::kErrorSuccess;

// A null link is allowed: the service then stays Idle and has no registry, and its calls fail as
// if the link were down. The process is held by reference and must outlive the service.
RapiService::RapiService(kernel::Scheduler& scheduler, kernel::KernelProcess& process,
                         CradleLink* link)
    : scheduler_(scheduler),
      process_(process),
      link_(link),
      attemptTimer_([this] { finishAttempt(); }) {
    if (link_ != nullptr) {
        link_->addSession(*this);
        registry_ = std::make_unique<registry::RegistryService>(link_->device().registry());
    }
}

RapiService::~RapiService() {
    // The timer's callback holds this object, so it is disarmed before anything goes; leaving the
    // link's list stops cradle notices to a dead session. The link must still exist here.
    scheduler_.disarm(attemptTimer_);
    if (link_ != nullptr) {
        link_->removeSession(*this);
    }
}

// State alone is not enough, because an uncradle leaves it at Connected. The generation catches a
// handheld that left and came back: connected at generation 2, it finds 3 after the uncradle, and
// stays down until CeRapiUninit and a new CeRapiInitEx.
bool RapiService::connected() const {
    return state_ == State::Connected && link_ != nullptr && link_->cradled() &&
           link_->plugGeneration() == connectedGeneration_;
}

// --- Connection. ---

std::int32_t RapiService::CeRapiInitEx(rapi::RapiInit* init) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRapiInitEx", 0);
    kernel::SimThread& self = scope.thread();
    if (link_ == nullptr || init == nullptr || init->size != rapi::kRapiInitSize) {
        setLastError(self, link_ == nullptr ? kErrorLinkDown : platform::kErrorInvalidParameter);
        return rapi::kEFail;
    }
    // A failed attempt counts as initialised too, so the program must call CeRapiUninit before it
    // can try again. The record passed in is left untouched.
    if (state_ != State::Idle) {
        return rapi::kAlreadyInitialized;
    }
    // The fault's own error is dropped, and the state stays Idle, so the next call can start
    // afresh.
    if (link_->takeFault(RapiCall::InitEx)) {
        return rapi::kEFail;
    }
    auto event = std::make_shared<kernel::Event>(true, false);
    const platform::Handle handle = process_.handles().insert(event);
    if (!handle.valid()) {
        return rapi::kEUnexpected;
    }
    // The service shares ownership of the event, so finishAttempt can still set it after the
    // program has closed its handle.
    initEvent_ = std::move(event);
    initEventHandle_ = handle;
    // The caller's record is kept by address and written when the attempt ends, so it must stay
    // alive until the event is set or CeRapiUninit is called.
    record_ = init;
    init->initEvent = handle;
    // Provisional: the attempt's real result replaces it just before the event is set.
    init->initResult = rapi::kSOk;
    state_ = State::Attempting;
    // Out of the cradle the call still succeeds and the state waits at Attempting without a timer;
    // linkCradled arms it later.
    if (link_->cradled()) {
        armAttempt();
    }
    return rapi::kSOk;
}

// The due time is fixed here: armed at 1000 ms with the default delay of 300 ms, the attempt ends
// at 1300 ms, and a delay changed meanwhile counts from the next arming.
void RapiService::armAttempt() {
    scheduler_.arm(attemptTimer_, scheduler_.now() + link_->connectDelay());
}

void RapiService::finishAttempt() {
    // A program that ended left its record behind; nothing may be written there.
    if (state_ != State::Attempting || process_.ended() || !link_->cradled()) {
        return;
    }
    // Asked for only after the checks above, so an attempt that cannot finish uses up no planned
    // Connect fault.
    const bool refused = link_->takeFault(RapiCall::Connect).has_value();
    if (refused) {
        state_ = State::Failed;
        record_->initResult = rapi::kEFail;
    } else {
        state_ = State::Connected;
        // Remembers which stay in the cradle this connection belongs to; connected() compares
        // against it.
        connectedGeneration_ = link_->plugGeneration();
        link_->connectionMade();
        record_->initResult = rapi::kSOk;
    }
    record_ = nullptr;
    // Set last, so a thread woken by it finds the state and the result already final. The record
    // is let go first, as the program may discard it from now on.
    initEvent_->set(scheduler_);
}

// Only a pending attempt is taken up again. A connection that was lost, or an attempt that was
// refused, is not revived by cradling.
void RapiService::linkCradled() {
    if (state_ == State::Attempting && !process_.ended()) {
        armAttempt();
    }
}

// The state is left alone: Attempting is what linkCradled looks for, and a Connected session
// already fails in connected().
void RapiService::linkUncradled() {
    // An attempt under way starts again at the next cradle.
    scheduler_.disarm(attemptTimer_);
}

// Works from every state but Idle and needs no live link, which makes it the way back after an
// unplug or a refused attempt. Last errors are kept.
std::int32_t RapiService::CeRapiUninit() {
    const kernel::CallScope scope = scheduler_.enterCall("CeRapiUninit", 0);
    if (state_ == State::Idle) {
        return rapi::kEFail;
    }
    // The attempt is called off before the event and the record it would write to are given up.
    scheduler_.disarm(attemptTimer_);
    process_.handles().close(initEventHandle_);
    initEvent_.reset();
    initEventHandle_ = {};
    record_ = nullptr;
    // Remote files and program handles end with the session, so handles from before are of no use
    // after a new initialisation.
    handles_.closeAll();
    state_ = State::Idle;
    return rapi::kSOk;
}

// Looks up the calling thread's own entry; a thread that has recorded nothing gets success.
// Registry calls do not show here, since they hand their error back directly.
std::uint32_t RapiService::CeGetLastError() {
    const kernel::CallScope scope = scheduler_.enterCall("CeGetLastError", 0);
    kernel::SimThread& self = scope.thread();
    for (const auto& [thread, error] : lastErrors_) {
        if (thread == self.id()) {
            return error;
        }
    }
    return kErrorSuccess;
}

// Keeps one entry per thread id, overwritten in place, so one thread's failure does not disturb
// what another reads.
void RapiService::setLastError(const kernel::SimThread& self, std::uint32_t error) {
    for (auto& [thread, last] : lastErrors_) {
        if (thread == self.id()) {
            last = error;
            return;
        }
    }
    lastErrors_.emplace_back(self.id(), error);
}

// Returns false in every case, so a bool call can record its error and leave in one statement.
bool RapiService::fail(const kernel::SimThread& self, std::uint32_t error) {
    setLastError(self, error);
    return false;
}

// The connection is tested first, so a call made while the link is down does not use up a planned
// fault. Success also guarantees that link_ and registry_ are not null, which callers rely on
// without a check.
std::uint32_t RapiService::begin(RapiCall call) {
    if (!connected()) {
        return kErrorLinkDown;
    }
    if (auto error = link_->takeFault(call)) {
        return *error;
    }
    return kErrorSuccess;
}

// The table also holds the process objects from CeCreateProcess; the cast gives null for those as
// for an unknown handle, and reads and writes then report an invalid handle.
RemoteFile* RapiService::findFile(platform::Handle handle) {
    return dynamic_cast<RemoteFile*>(handles_.find(handle));
}

// --- Files. ---

platform::Handle RapiService::CeCreateFile(const char16_t* path, std::uint32_t access,
                                           std::uint32_t shareMode, const void* security,
                                           std::uint32_t disposition, std::uint32_t /*attributes*/,
                                           platform::Handle templateFile) {
    const kernel::CallScope scope = scheduler_.enterCall("CeCreateFile", disposition);
    kernel::SimThread* self = &scope.thread();
    if (const std::uint32_t error = begin(RapiCall::CreateFile); error != kErrorSuccess) {
        fail(*self, error);
        return platform::kInvalidHandle;
    }
    // Security attributes and a template file are refused, whereas the attributes argument is
    // ignored.
    if (path == nullptr || security != nullptr || templateFile.value != 0) {
        fail(*self, platform::kErrorInvalidParameter);
        return platform::kInvalidHandle;
    }
    std::unique_ptr<fs::OpenFile> file;
    bool existed = false;
    const std::uint32_t error =
        link_->device().files().open(path, access, shareMode, disposition, &file, &existed);
    if (error != kErrorSuccess) {
        fail(*self, error);
        return platform::kInvalidHandle;
    }
    const platform::Handle handle = handles_.insert(std::make_shared<RemoteFile>(std::move(file)));
    if (!handle.valid()) {
        fail(*self, platform::kErrorNotEnoughMemory);
        return platform::kInvalidHandle;
    }
    // Opening can succeed and still leave an error code: kOpenAlways on a file that is there
    // returns a valid handle with kErrorAlreadyExists. The handle tells success, not the last
    // error.
    const bool reportsExisting =
        existed && (disposition == platform::kCreateAlways || disposition == platform::kOpenAlways);
    setLastError(*self, reportsExisting ? platform::kErrorAlreadyExists : kErrorSuccess);
    return handle;
}

bool RapiService::CeWriteFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                              std::uint32_t* written, void* overlapped) {
    // Cleared before any check, so a call that fails early reports 0 bytes and not a stale count.
    if (written != nullptr) {
        *written = 0;
    }
    const kernel::CallScope scope = scheduler_.enterCall("CeWriteFile", toWrite);
    kernel::SimThread* self = &scope.thread();
    if (const std::uint32_t error = begin(RapiCall::WriteFile); error != kErrorSuccess) {
        return fail(*self, error);
    }
    RemoteFile* remote = findFile(file);
    if (remote == nullptr) {
        return fail(*self, platform::kErrorInvalidHandle);
    }
    // A null buffer is accepted for an empty write, but the count pointer is required even then.
    if ((buffer == nullptr && toWrite > 0) || written == nullptr || overlapped != nullptr) {
        return fail(*self, platform::kErrorInvalidParameter);
    }
    // May block for the transfer's time and be cut short. The part that got through is still
    // written: with 600 of 1000 bytes carried, the file gets up to 600, written says how many, and
    // the call fails with kErrorLinkDown.
    const std::uint32_t carried = link_->carry(*self, toWrite);
    std::uint32_t done = 0;
    const std::uint32_t error = remote->file().write(buffer, carried, &done);
    // Counts what the file took, which can be less than what the link carried.
    link_->recordMoved(done);
    *written = done;
    // An error from the file system outranks a cut transfer when both happen.
    if (error != kErrorSuccess) {
        return fail(*self, error);
    }
    if (carried < toWrite) {
        return fail(*self, kErrorLinkDown);
    }
    return true;
}

bool RapiService::CeReadFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                             std::uint32_t* read, void* overlapped) {
    if (read != nullptr) {
        *read = 0;
    }
    const kernel::CallScope scope = scheduler_.enterCall("CeReadFile", toRead);
    kernel::SimThread* self = &scope.thread();
    if (const std::uint32_t error = begin(RapiCall::ReadFile); error != kErrorSuccess) {
        return fail(*self, error);
    }
    RemoteFile* remote = findFile(file);
    if (remote == nullptr) {
        return fail(*self, platform::kErrorInvalidHandle);
    }
    if ((buffer == nullptr && toRead > 0) || read == nullptr || overlapped != nullptr) {
        return fail(*self, platform::kErrorInvalidParameter);
    }
    // The bytes there are to read take the link's time, not the bytes asked for.
    const std::uint64_t size = remote->file().size();
    std::uint64_t position = 0;
    // Seeking by 0 from the current place moves nothing and only asks for the position.
    remote->file().seek(0, platform::kFileCurrent, &position);
    // The inner min keeps the subtraction from wrapping when the position lies past the end. With
    // size 500 and 1000 bytes asked for, position 200 leaves 300 and position 800 leaves 0. The
    // result is at most toRead, so the cast loses nothing.
    const std::uint32_t available = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(toRead, size - std::min(size, position)));
    const std::uint32_t carried = link_->carry(*self, available);
    std::uint32_t done = 0;
    const std::uint32_t error = remote->file().read(buffer, carried, &done);
    link_->recordMoved(done);
    *read = done;
    if (error != kErrorSuccess) {
        return fail(*self, error);
    }
    // Compared with what was available, not with toRead: 300 bytes at the end of a file is a full
    // success when 1000 were asked for, and only a cut by the link fails.
    if (carried < available) {
        return fail(*self, kErrorLinkDown);
    }
    return true;
}

bool RapiService::CeCloseHandle(platform::Handle object) {
    const kernel::CallScope scope = scheduler_.enterCall("CeCloseHandle", object.value);
    kernel::SimThread& self = scope.thread();
    // Released even when the link is down, so an open file does not stay in use on the handheld.
    const bool closed = handles_.close(object);
    // From here on the handle has already been released, so a failure reported for the link or a
    // fault does not mean the object is still open.
    if (!connected()) {
        return fail(self, kErrorLinkDown);
    }
    if (auto error = link_->takeFault(RapiCall::CloseHandle)) {
        return fail(self, *error);
    }
    return closed || fail(self, platform::kErrorInvalidHandle);
}

// --- Programs. ---

bool RapiService::CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                                  const void* processAttributes, const void* threadAttributes,
                                  bool inheritHandles, std::uint32_t /*creationFlags*/,
                                  void* environment, const char16_t* currentDirectory,
                                  void* startupInfo, rapi::ProcessInformation* information) {
    const kernel::CallScope scope = scheduler_.enterCall("CeCreateProcess", 0);
    kernel::SimThread* self = &scope.thread();
    if (const std::uint32_t error = begin(RapiCall::CreateProcess); error != kErrorSuccess) {
        return fail(*self, error);
    }
    // Arguments this call has no use for must be null or false, so a program relying on one gets
    // an error; the creation flags are ignored instead.
    if (applicationName == nullptr || processAttributes != nullptr || threadAttributes != nullptr ||
        inheritHandles || environment != nullptr || currentDirectory != nullptr ||
        startupInfo != nullptr) {
        return fail(*self, platform::kErrorInvalidParameter);
    }
    StartedProgram started;
    const std::uint32_t error = link_->device().startProgram(
        applicationName, commandLine != nullptr ? commandLine : u"", &started);
    if (error != kErrorSuccess) {
        return fail(*self, error);
    }
    // Without this record the program still runs, but the caller gets no handle to it. With it,
    // two handles are given out, each closed on its own or both by CeRapiUninit.
    if (information != nullptr) {
        // The thread handle names the program through its process, which ends with its first
        // thread.
        information->process = handles_.insert(started.process);
        information->thread = handles_.insert(started.process);
        information->processId = started.processId;
        information->threadId = started.threadId;
    }
    setLastError(*self, kErrorSuccess);
    return true;
}

// --- Registry. ---

std::uint32_t RapiService::CeRegOpenKeyEx(platform::RegKey key, const char16_t* subKey,
                                          std::uint32_t /*options*/, std::uint32_t /*access*/,
                                          platform::RegKey* result) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegOpenKeyEx", key.value);
    // As in the other registry calls, the error is the return value and the thread's last error
    // stays as it was.
    if (const std::uint32_t error = begin(RapiCall::RegOpenKey); error != kErrorSuccess) {
        return error;
    }
    return registry_->openKey(key, subKey, result);
}

std::uint32_t RapiService::CeRegCreateKeyEx(platform::RegKey key, const char16_t* subKey,
                                            std::uint32_t reserved, const char16_t* /*className*/,
                                            std::uint32_t /*options*/, std::uint32_t /*access*/,
                                            const void* /*security*/, platform::RegKey* result,
                                            std::uint32_t* disposition) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegCreateKeyEx", key.value);
    if (const std::uint32_t error = begin(RapiCall::RegCreateKey); error != kErrorSuccess) {
        return error;
    }
    // Checked after begin(), so a call with a bad argument still uses up a planned fault. The
    // class name, options, access and security are ignored.
    if (reserved != 0) {
        return platform::kErrorInvalidParameter;
    }
    return registry_->createKey(key, subKey, result, disposition);
}

std::uint32_t RapiService::CeRegQueryValueEx(platform::RegKey key, const char16_t* name,
                                             std::uint32_t* reserved, std::uint32_t* type,
                                             std::uint8_t* data, std::uint32_t* size) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegQueryValueEx", key.value);
    if (const std::uint32_t error = begin(RapiCall::RegQueryValue); error != kErrorSuccess) {
        return error;
    }
    // This reserved argument is a pointer, so it must be null where its neighbours must be 0.
    if (reserved != nullptr) {
        return platform::kErrorInvalidParameter;
    }
    return registry_->queryValue(key, name, type, data, size);
}

std::uint32_t RapiService::CeRegSetValueEx(platform::RegKey key, const char16_t* name,
                                           std::uint32_t reserved, std::uint32_t type,
                                           const std::uint8_t* data, std::uint32_t size) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegSetValueEx", type);
    if (const std::uint32_t error = begin(RapiCall::RegSetValue); error != kErrorSuccess) {
        return error;
    }
    if (reserved != 0) {
        return platform::kErrorInvalidParameter;
    }
    return registry_->setValue(key, name, type, data, size);
}

std::uint32_t RapiService::CeRegDeleteValue(platform::RegKey key, const char16_t* name) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegDeleteValue", key.value);
    if (const std::uint32_t error = begin(RapiCall::RegDeleteValue); error != kErrorSuccess) {
        return error;
    }
    return registry_->deleteValue(key, name);
}

std::uint32_t RapiService::CeRegCloseKey(platform::RegKey key) {
    const kernel::CallScope scope = scheduler_.enterCall("CeRegCloseKey", key.value);
    // This call does not start with begin(), so it needs its own check: the registry exists only
    // when there is a link.
    if (registry_ == nullptr) {
        return kErrorLinkDown;
    }
    // Released even when the link is down, as remote handles are.
    const std::uint32_t closed = registry_->closeKey(key);
    // The key is closed by now. A lost link or a fault hides the result of closing, so
    // kErrorLinkDown says nothing about whether the key was valid.
    if (!connected()) {
        return kErrorLinkDown;
    }
    if (auto error = link_->takeFault(RapiCall::RegCloseKey)) {
        return *error;
    }
    return closed;
}

// --- The library's other calls. ---

bool RapiService::CeDeleteFile(const char16_t* path) {
    const kernel::CallScope scope = scheduler_.enterCall("CeDeleteFile", 0);
    kernel::SimThread& self = scope.thread();
    if (const std::uint32_t error = begin(RapiCall::DeleteFile); error != kErrorSuccess) {
        return fail(self, error);
    }
    if (path == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    // Runs on the handheld's own file system and takes no link time, however large the file.
    const std::uint32_t error = link_->device().files().remove(path);
    if (error != kErrorSuccess) {
        return fail(self, error);
    }
    setLastError(self, kErrorSuccess);
    return true;
}

std::uint32_t RapiService::CeGetFileAttributes(const char16_t* path) {
    const kernel::CallScope scope = scheduler_.enterCall("CeGetFileAttributes", 0);
    kernel::SimThread& self = scope.thread();
    // Link, fault and argument errors share one exit, because each must return
    // kInvalidFileAttributes and not false.
    std::uint32_t error = begin(RapiCall::GetFileAttributes);
    if (error == kErrorSuccess && path == nullptr) {
        error = platform::kErrorInvalidParameter;
    }
    if (error != kErrorSuccess) {
        setLastError(self, error);
        return platform::kInvalidFileAttributes;
    }
    std::uint32_t attributes = platform::kInvalidFileAttributes;
    // Records the lookup's result whether it is success or an error, so an earlier error does not
    // linger after a good call.
    setLastError(self, link_->device().files().attributes(path, &attributes));
    return attributes;
}

bool RapiService::CeFindAllFiles(const char16_t* pattern, std::vector<fs::DirectoryEntry>* found) {
    const kernel::CallScope scope = scheduler_.enterCall("CeFindAllFiles", 0);
    kernel::SimThread& self = scope.thread();
    if (const std::uint32_t error = begin(RapiCall::FindAllFiles); error != kErrorSuccess) {
        return fail(self, error);
    }
    if (pattern == nullptr || found == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    const std::u16string_view whole(pattern);
    const std::size_t cut = whole.find_last_of(u"\\/");
    // Splits at the last slash of either kind. "\Docs\*.txt" lists "\Docs" for "*.txt"; "\*.txt"
    // and a bare "*.txt" both list the root. Wildcards count only in the last part, as the folder
    // is handed on as written.
    const std::u16string_view folder =
        cut == std::u16string_view::npos || cut == 0 ? u"\\" : whole.substr(0, cut);
    const std::u16string_view names =
        cut == std::u16string_view::npos ? whole : whole.substr(cut + 1);
    // Listed into a local first, so a folder that cannot be read leaves the caller's vector as it
    // was.
    std::vector<fs::DirectoryEntry> entries;
    if (const std::uint32_t error = link_->device().files().list(folder, &entries);
        error != kErrorSuccess) {
        return fail(self, error);
    }
    found->clear();
    for (fs::DirectoryEntry& entry : entries) {
        if (nameMatches(entry.name, names)) {
            found->push_back(std::move(entry));
        }
    }
    // No match is still a successful call: it returns true with an empty list, and
    // kErrorNoMoreFiles is only a note in the last error.
    setLastError(self, found->empty() ? platform::kErrorNoMoreFiles : kErrorSuccess);
    return true;
}

bool RapiService::CeCopyFile(const char16_t* existingName, const char16_t* newName,
                             bool failIfExists) {
    const kernel::CallScope scope = scheduler_.enterCall("CeCopyFile", failIfExists);
    kernel::SimThread& self = scope.thread();
    if (const std::uint32_t error = begin(RapiCall::CopyFile); error != kErrorSuccess) {
        return fail(self, error);
    }
    if (existingName == nullptr || newName == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    fs::FileSystem& files = link_->device().files();
    std::unique_ptr<fs::OpenFile> source;
    // The source is opened before the target, so a missing source fails before a target is created
    // or an existing one is emptied.
    std::uint32_t error = files.open(existingName, platform::kGenericRead, platform::kFileShareRead,
                                     platform::kOpenExisting, &source, nullptr);
    if (error != kErrorSuccess) {
        return fail(self, error);
    }
    std::unique_ptr<fs::OpenFile> target;
    error = files.open(newName, platform::kGenericWrite, 0,
                       failIfExists ? platform::kCreateNew : platform::kCreateAlways, &target,
                       nullptr);
    if (error != kErrorSuccess) {
        return fail(self, error);
    }
    // The copy stays on the handheld: nothing goes through carry, so it takes no link time and
    // adds nothing to the bytes moved. A file of 150000 bytes goes as 65536, 65536 and 18928, and
    // a read of 0 ends the loop.
    std::vector<std::uint8_t> block(64 * 1024);
    for (;;) {
        std::uint32_t got = 0;
        error = source->read(block.data(), static_cast<std::uint32_t>(block.size()), &got);
        if (error != kErrorSuccess || got == 0) {
            break;
        }
        std::uint32_t put = 0;
        error = target->write(block.data(), got, &put);
        // A short write without an error counts as a full store; otherwise the loop would read on
        // and leave a gap in the copy.
        if (error == kErrorSuccess && put < got) {
            error = platform::kErrorDiskFull;
        }
        if (error != kErrorSuccess) {
            break;
        }
    }
    if (error != kErrorSuccess) {
        return fail(self, error);
    }
    setLastError(self, kErrorSuccess);
    return true;
}

bool RapiService::CeGetStoreInformation(std::uint64_t* storeSize, std::uint64_t* freeSize) {
    const kernel::CallScope scope = scheduler_.enterCall("CeGetStoreInformation", 0);
    kernel::SimThread& self = scope.thread();
    if (const std::uint32_t error = begin(RapiCall::GetStoreInformation); error != kErrorSuccess) {
        return fail(self, error);
    }
    // Both results are required here, unlike in CeGetDiskFreeSpaceEx, where each may be null.
    if (storeSize == nullptr || freeSize == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    link_->device().storeSpace(storeSize, freeSize);
    setLastError(self, kErrorSuccess);
    return true;
}

bool RapiService::CeGetDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeToCaller,
                                       std::uint64_t* totalBytes, std::uint64_t* totalFree) {
    const kernel::CallScope scope = scheduler_.enterCall("CeGetDiskFreeSpaceEx", 0);
    kernel::SimThread& self = scope.thread();
    if (const std::uint32_t error = begin(RapiCall::GetDiskFreeSpace); error != kErrorSuccess) {
        return fail(self, error);
    }
    if (folder == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    // Filled locally, so the caller's values change only when the lookup succeeds, and a null
    // output is simply skipped below.
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    if (const std::uint32_t error = link_->device().diskSpace(folder, &total, &free);
        error != kErrorSuccess) {
        return fail(self, error);
    }
    // The handheld keeps no quotas: all that is free is free to the caller.
    for (auto [out, value] : {std::pair{freeToCaller, free}, {totalBytes, total}, {totalFree, free}}) {
        if (out != nullptr) {
            *out = value;
        }
    }
    setLastError(self, kErrorSuccess);
    return true;
}

}  // namespace sim::link
