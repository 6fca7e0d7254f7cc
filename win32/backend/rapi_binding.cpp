/*
 * Forwards remote API calls through a table of function pointers, converting text, handles and
 * result records on the way. Each call first checks that the table is bound; registry calls report
 * an unbound table as their status, the others through their usual failure value. Connecting is
 * the part with state: CeRapiInitEx registers a wait on the library's event, attemptFinished
 * passes the outcome on from a thread-pool thread, and stopRelay ends that wait before a new
 * attempt, an uninitialisation or destruction.
 */
#include "win32/backend/rapi_binding.h"

#include <new>

#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

// The table is copied, so the caller's need not outlive the constructor; a null pointer leaves the
// members null, which counts as unbound.
RapiBinding::RapiBinding(const RapiFunctions* functions) {
    if (functions != nullptr) {
        functions_ = *functions;
    }
}

RapiBinding::~RapiBinding() {
    // The wait holds a bare pointer to this object, so it has to be over before the members are
    // destroyed.
    stopRelay();
}

bool RapiBinding::bound() {
    // The test looks at initEx alone, so a table that has it must have the other functions too:
    // they are called without a check of their own.
    if (!functions_.bound()) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    return true;
}

void CALLBACK RapiBinding::attemptFinished(void* binding, BOOLEAN) {
    auto& self = *static_cast<RapiBinding*>(binding);
    // The result is stored before the event is set, because a program woken by the event reads it
    // straight away. The timeout flag is ignored, as the wait is registered without a limit.
    self.programRecord_->initResult = self.record_->hrRapiInit;
    SetEvent(self.programEvent_);
}

void RapiBinding::stopRelay() {
    if (wait_ != nullptr) {
        // INVALID_HANDLE_VALUE makes the call block until a running callback has returned; only
        // then may the event be closed and the record forgotten. Calling stopRelay from the
        // callback would therefore wait for itself. The null tests make a second call harmless.
        UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
        wait_ = nullptr;
    }
    if (programEvent_ != nullptr) {
        CloseHandle(programEvent_);
        programEvent_ = nullptr;
    }
    programRecord_ = nullptr;
}

std::int32_t RapiBinding::CeRapiInitEx(platform::rapi::RapiInit* init) {
    if (!bound()) {
        return platform::rapi::kEFail;
    }
    // The program must fill in the record's size beforehand; a null record or another size is
    // refused before the library is called.
    if (init == nullptr || init->size != platform::rapi::kRapiInitSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return platform::rapi::kEFail;
    }
    // Each attempt gets a fresh record on the heap, because the library writes to it after this
    // method returns. The non-throwing form turns lack of memory into a result code.
    auto attempt =
        std::unique_ptr<RAPIINIT>(new (std::nothrow) RAPIINIT{sizeof(RAPIINIT), nullptr, 0});
    if (attempt == nullptr) {
        return platform::rapi::kEUnexpected;
    }
    const HRESULT result = functions_.initEx(attempt.get());
    // A refused attempt returns before anything is replaced, so an earlier relay and its record
    // carry on.
    if (FAILED(result)) {
        return result;
    }
    // The library took a new attempt: any earlier relay is over, and its record with it.
    stopRelay();
    record_ = std::move(attempt);
    // A manual-reset event, initially unset: once signalled it stays so, and a program that waits
    // late still sees it. Event and program record are in place before the wait is registered,
    // since the callback uses both.
    programEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    programRecord_ = init;
    if (programEvent_ == nullptr ||
        RegisterWaitForSingleObject(&wait_, record_->heRapiInit, &attemptFinished, this, INFINITE,
                                    WT_EXECUTEONLYONCE) == FALSE) {
        // No wait exists after a failure, so the handle is cleared to keep stopRelay from
        // unregistering it. The library had accepted the attempt, so it is uninitialised as well.
        wait_ = nullptr;
        stopRelay();
        functions_.uninit();
        return platform::rapi::kEUnexpected;
    }
    init->initEvent = handle(programEvent_);
    init->initResult = platform::rapi::kSOk;
    return result;
}

std::int32_t RapiBinding::CeRapiUninit() {
    if (!bound()) {
        return platform::rapi::kEFail;
    }
    // This also closes the event handed to the program, whose handle is dead from here on.
    stopRelay();
    return functions_.uninit();
}

std::uint32_t RapiBinding::CeGetLastError() {
    // Unbound, this returns the same code that bound() leaves as the thread's last error.
    return bound() ? functions_.getLastError() : ERROR_NOT_READY;
}

// The security argument is dropped and the library gets null in its place.
platform::Handle RapiBinding::CeCreateFile(const char16_t* path, std::uint32_t access,
                                           std::uint32_t shareMode, const void*,
                                           std::uint32_t disposition, std::uint32_t attributes,
                                           platform::Handle templateFile) {
    if (!bound()) {
        return platform::kInvalidHandle;
    }
    return handle(functions_.createFile(wide(path), access, shareMode, nullptr, disposition,
                                        attributes, native(templateFile)));
}

bool RapiBinding::CeWriteFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                              std::uint32_t* written, void*) {
    if (!bound()) {
        return false;
    }
    // The library gets a local counter even when the program passes no pointer. The count is
    // reported on failure too, as 0 if the library left it alone.
    DWORD done = 0;
    const bool ok = functions_.writeFile(native(file), buffer, toWrite, &done, nullptr) != FALSE;
    if (written != nullptr) {
        *written = done;
    }
    return ok;
}

// Works as CeWriteFile does: the overlapped argument is dropped and the count is copied out
// whatever the outcome.
bool RapiBinding::CeReadFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                             std::uint32_t* read, void*) {
    if (!bound()) {
        return false;
    }
    DWORD done = 0;
    const bool ok = functions_.readFile(native(file), buffer, toRead, &done, nullptr) != FALSE;
    if (read != nullptr) {
        *read = done;
    }
    return ok;
}

bool RapiBinding::CeCloseHandle(platform::Handle object) {
    return bound() && functions_.closeHandle(native(object)) != FALSE;
}

bool RapiBinding::CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                                  const void*, const void*, bool inheritHandles,
                                  std::uint32_t creationFlags, void* environment,
                                  const char16_t* currentDirectory, void*,
                                  platform::rapi::ProcessInformation* information) {
    if (!bound()) {
        return false;
    }
    PROCESS_INFORMATION started{};
    // The security attributes and startup information are not forwarded; the library gets null for
    // them.
    const bool ok = functions_.createProcess(wide(applicationName), wide(commandLine), nullptr,
                                             nullptr, inheritHandles, creationFlags, environment,
                                             const_cast<wchar_t*>(wide(currentDirectory)), nullptr,
                                             &started) != FALSE;
    // The program's record is written on success alone and otherwise keeps its old contents.
    if (ok && information != nullptr) {
        *information = {handle(started.hProcess), handle(started.hThread), started.dwProcessId,
                        started.dwThreadId};
    }
    return ok;
}

std::uint32_t RapiBinding::CeRegOpenKeyEx(platform::RegKey key, const char16_t* subKey,
                                          std::uint32_t options, std::uint32_t access,
                                          platform::RegKey* result) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    HKEY opened = nullptr;
    const LONG status =
        functions_.regOpenKeyEx(native(key), wide(subKey), options, access, &opened);
    // A failed open clears the program's key so that no stale one is left: status 2, file not
    // found, gives an empty key and returns 2.
    if (result != nullptr) {
        *result = status == ERROR_SUCCESS ? regKey(opened) : platform::RegKey{};
    }
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RapiBinding::CeRegCreateKeyEx(platform::RegKey key, const char16_t* subKey,
                                            std::uint32_t reserved, const char16_t* className,
                                            std::uint32_t options, std::uint32_t access,
                                            const void*, platform::RegKey* result,
                                            std::uint32_t* disposition) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    HKEY created = nullptr;
    DWORD done = 0;
    // The disposition is optional on both sides: without a pointer from the program, the library
    // gets null too.
    const LONG status = functions_.regCreateKeyEx(
        native(key), wide(subKey), reserved, const_cast<wchar_t*>(wide(className)), options, access,
        nullptr, &created, disposition != nullptr ? &done : nullptr);
    if (result != nullptr) {
        *result = status == ERROR_SUCCESS ? regKey(created) : platform::RegKey{};
    }
    // Unlike the key, which is cleared on failure, the disposition is then left untouched.
    if (status == ERROR_SUCCESS && disposition != nullptr) {
        *disposition = done;
    }
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RapiBinding::CeRegQueryValueEx(platform::RegKey key, const char16_t* name,
                                             std::uint32_t* reserved, std::uint32_t* type,
                                             std::uint8_t* data, std::uint32_t* size) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    DWORD found = 0;
    // The size goes both ways: capacity in, value length out. With a 16-byte buffer and a 40-byte
    // value, 16 goes in, and the 40 the library reports is copied back despite the error status,
    // so the program can retry with enough room.
    DWORD bytes = size != nullptr ? *size : 0;
    // The library sees a copy of the reserved value, or null if the program gave null; the copy is
    // not written back.
    DWORD spare = reserved != nullptr ? *reserved : 0;
    const LONG status =
        functions_.regQueryValueEx(native(key), wide(name), reserved != nullptr ? &spare : nullptr,
                                   &found, data, size != nullptr ? &bytes : nullptr);
    if (type != nullptr) {
        *type = found;
    }
    if (size != nullptr) {
        *size = bytes;
    }
    return static_cast<std::uint32_t>(status);
}

std::uint32_t RapiBinding::CeRegSetValueEx(platform::RegKey key, const char16_t* name,
                                           std::uint32_t reserved, std::uint32_t type,
                                           const std::uint8_t* data, std::uint32_t size) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    // Data and size pass through unconverted, so the bytes must already be in the form the value
    // type calls for.
    return static_cast<std::uint32_t>(
        functions_.regSetValueEx(native(key), wide(name), reserved, type, data, size));
}

std::uint32_t RapiBinding::CeRegDeleteValue(platform::RegKey key, const char16_t* name) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    return static_cast<std::uint32_t>(functions_.regDeleteValue(native(key), wide(name)));
}

std::uint32_t RapiBinding::CeRegCloseKey(platform::RegKey key) {
    if (!bound()) {
        return ERROR_NOT_READY;
    }
    // The key belongs to the library that opened it, so it is closed there and not through the
    // desktop's registry functions.
    return static_cast<std::uint32_t>(functions_.regCloseKey(native(key)));
}

}  // namespace win32
