/*
 * Carries out one cradle request: runCradleOperation finds the code in kOperations and calls its
 * function, which parses the arguments, calls the remote API and appends the outputs to the reply.
 * Functions return false only for arguments that do not parse or exceed a limit, and do so before
 * calling the API or touching the reply. A remote call that fails still returns true, with the
 * failure carried in the result and, for calls that leave one, the last error.
 */
#include "simulator/bridges/cradle_operations.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/results.h"

namespace simulator::bridges {

namespace {

namespace rapi = platform::rapi;
namespace op = wire::cradle;
using sim::link::RapiService;

// What awaitConnection answers when the deadline comes before the attempt has finished.
constexpr std::uint32_t kWaitTimedOut = 258;

RapiService& rapiOf(CradleCall& call) {
    return call.caller.rapi();
}

// The call's last error, for the calls that leave one.
void takeLastError(CradleCall& call) {
    // Has to follow the operation's own call directly, since another remote call in between could
    // replace the value.
    call.lastError = rapiOf(call).CeGetLastError();
}

// Keeps an absent text apart from an empty one: absent gives null, empty gives a pointer to a lone
// terminator. The pointer borrows from text, which must outlive the call it is passed to.
const char16_t* pointer(const std::optional<std::u16string>& text) {
    return text ? text->c_str() : nullptr;
}

// Makes no remote call, so result and last error stay 0; the reply shows that the caller's thread
// is taking requests.
bool ping(CradleCall& call) {
    return call.arguments.finished();
}

bool rapiInitEx(CradleCall& call) {
    if (!call.arguments.finished()) {
        return false;
    }
    // The record belongs to the connection, not to this request, because the attempt may finish
    // after this reply has gone; awaitConnection reads its outcome from there.
    call.init = {rapi::kRapiInitSize, {}, 0};
    call.result = static_cast<std::uint32_t>(rapiOf(call).CeRapiInitEx(&call.init));
    takeLastError(call);
    return true;
}

// Waits in virtual time for the attempt rapiInitEx started. A result of 0 means only that the
// attempt finished; whether it succeeded is in the initResult that follows.
bool awaitConnection(CradleCall& call) {
    std::uint32_t ms = 0;
    if (!call.arguments.u32(ms) || !call.arguments.finished() || ms > wire::kMostWaitMs) {
        return false;
    }
    const bool finished = call.caller.waitForConnection(
        call.self, call.scheduler.now() + sim::kernel::millis(ms));
    call.result = finished ? 0 : kWaitTimedOut;
    call.reply.u32(static_cast<std::uint32_t>(call.init.initResult));
    return true;
}

bool rapiUninit(CradleCall& call) {
    if (!call.arguments.finished()) {
        return false;
    }
    call.result = static_cast<std::uint32_t>(rapiOf(call).CeRapiUninit());
    return true;
}

// The || chain reads the fields in wire order and stops at the first failure, so reordering the
// tests would change the protocol. The two parameters a client cannot supply are passed as null.
bool createFile(CradleCall& call) {
    std::u16string path;
    std::uint32_t access = 0, share = 0, disposition = 0, attributes = 0;
    FrameReader& a = call.arguments;
    if (!a.text(path, wire::kMostPathUnits) || !a.u32(access) || !a.u32(share) ||
        !a.u32(disposition) || !a.u32(attributes) || !a.finished()) {
        return false;
    }
    call.result = rapiOf(call)
                      .CeCreateFile(path.c_str(), access, share, nullptr, disposition, attributes,
                                    platform::kNullHandle)
                      .value;
    takeLastError(call);
    return true;
}

// The count is checked before it sizes the buffer, so a request cannot make the bridge allocate
// more than kMostTransfer.
bool readFile(CradleCall& call) {
    std::uint32_t handle = 0, count = 0;
    if (!call.arguments.u32(handle) || !call.arguments.u32(count) || !call.arguments.finished() ||
        count > wire::kMostTransfer) {
        return false;
    }
    std::vector<std::uint8_t> data(count);
    std::uint32_t read = 0;
    call.result = rapiOf(call).CeReadFile({handle}, data.data(), count, &read, nullptr);
    takeLastError(call);
    // Sends what was read, not what was asked for: 100 bytes requested with 30 left in the file
    // answers with 30. A call that leaves read untouched answers with none.
    call.reply.bytes(std::span(data.data(), read));
    return true;
}

// The reply carries the count actually written, which the client needs to notice a short write.
bool writeFile(CradleCall& call) {
    std::uint32_t handle = 0;
    std::vector<std::uint8_t> data;
    if (!call.arguments.u32(handle) || !call.arguments.bytes(data, wire::kMostTransfer) ||
        !call.arguments.finished()) {
        return false;
    }
    std::uint32_t written = 0;
    call.result = rapiOf(call).CeWriteFile({handle}, data.data(),
                                           static_cast<std::uint32_t>(data.size()), &written,
                                           nullptr);
    takeLastError(call);
    call.reply.u32(written);
    return true;
}

bool closeHandle(CradleCall& call) {
    std::uint32_t handle = 0;
    if (!call.arguments.u32(handle) || !call.arguments.finished()) {
        return false;
    }
    call.result = rapiOf(call).CeCloseHandle({handle});
    takeLastError(call);
    return true;
}

// The calls that take one path and leave a last error: delete, attributes.
template <auto Call>
bool pathCall(CradleCall& call) {
    // Call is a template argument, so each table row gets a plain function of its own that fits
    // Operation::run.
    std::u16string path;
    if (!call.arguments.text(path, wire::kMostPathUnits) || !call.arguments.finished()) {
        return false;
    }
    call.result = static_cast<std::uint32_t>((rapiOf(call).*Call)(path.c_str()));
    takeLastError(call);
    return true;
}

// Fetches the whole listing in one call, then copies entries until the frame is full. There is no
// way to ask for the rest, so the closing flag tells the client that the list was cut short.
bool findAllFiles(CradleCall& call) {
    std::u16string pattern;
    if (!call.arguments.text(pattern, wire::kMostPathUnits) || !call.arguments.finished()) {
        return false;
    }
    std::vector<sim::fs::DirectoryEntry> entries;
    call.result = rapiOf(call).CeFindAllFiles(pattern.c_str(), &entries);
    takeLastError(call);
    // As many as fit one frame, with room for the count and the flag.
    const std::size_t countAt = call.reply.size();
    // Holds the place of the count, which is known only after the loop and is written back at
    // countAt.
    call.reply.u32(0);
    std::uint32_t count = 0;
    bool more = false;
    for (const sim::fs::DirectoryEntry& entry : entries) {
        // Length, name, attributes and size: a name of 5 units needs 2 + 10 + 4 + 8 = 24 bytes.
        // This must match what the loop writes below, or the frame limit no longer holds.
        const std::size_t need = 2 + 2 * entry.name.size() + 4 + 8;
        // The extra 1 keeps room for the closing flag. A name beyond the path limit also ends the
        // list here, even if shorter names follow it.
        if (call.reply.size() + need + 1 > 4 + std::size_t{wire::kCradleMostFrame} ||
            entry.name.size() > wire::kMostPathUnits) {
            more = true;
            break;
        }
        call.reply.text(std::u16string_view(entry.name)).u32(entry.attributes).u64(entry.size);
        ++count;
    }
    call.reply.setU32At(countAt, count);
    call.reply.u8(more ? 1 : 0);
    return true;
}

// Any nonzero failIfExists byte counts as true.
bool copyFile(CradleCall& call) {
    std::u16string existing, target;
    std::uint8_t failIfExists = 0;
    FrameReader& a = call.arguments;
    if (!a.text(existing, wire::kMostPathUnits) || !a.text(target, wire::kMostPathUnits) ||
        !a.u8(failIfExists) || !a.finished()) {
        return false;
    }
    call.result = rapiOf(call).CeCopyFile(existing.c_str(), target.c_str(), failIfExists != 0);
    takeLastError(call);
    return true;
}

// The command line may be absent and then reaches the call as null. The four outputs are written
// whatever the result, so the reply's layout does not depend on success.
bool createProcess(CradleCall& call) {
    std::u16string application;
    std::optional<std::u16string> commandLine;
    if (!call.arguments.text(application, wire::kMostPathUnits) ||
        !call.arguments.text(commandLine, wire::kMostTextUnits) || !call.arguments.finished()) {
        return false;
    }
    rapi::ProcessInformation information;
    call.result = rapiOf(call).CeCreateProcess(application.c_str(), pointer(commandLine), nullptr,
                                               nullptr, false, 0, nullptr, nullptr, nullptr,
                                               &information);
    takeLastError(call);
    call.reply.u32(information.process.value)
        .u32(information.thread.value)
        .u32(information.processId)
        .u32(information.threadId);
    return true;
}

// Registry calls return their error code directly, so it travels in the result and the last error
// stays 0; the same goes for the other registry operations below.
bool regOpenKeyEx(CradleCall& call) {
    std::uint32_t key = 0;
    std::u16string subKey;
    if (!call.arguments.u32(key) || !call.arguments.text(subKey, wire::kMostTextUnits) ||
        !call.arguments.finished()) {
        return false;
    }
    platform::RegKey opened{};
    call.result = rapiOf(call).CeRegOpenKeyEx({key}, subKey.c_str(), 0, 0, &opened);
    call.reply.u32(opened.value);
    return true;
}

bool regCreateKeyEx(CradleCall& call) {
    std::uint32_t key = 0;
    std::u16string subKey;
    if (!call.arguments.u32(key) || !call.arguments.text(subKey, wire::kMostTextUnits) ||
        !call.arguments.finished()) {
        return false;
    }
    // Starts at zero, so a failed call that leaves it alone answers with a zero key and
    // disposition.
    platform::RegKey created{};
    std::uint32_t disposition = 0;
    call.result = rapiOf(call).CeRegCreateKeyEx({key}, subKey.c_str(), 0, nullptr, 0, 0, nullptr,
                                                &created, &disposition);
    call.reply.u32(created.value).u32(disposition);
    return true;
}

// Size works both ways: the client's buffer capacity goes in, and the size the call reports comes
// out. With wantData 0 the data pointer is null, which asks for type and size alone.
bool regQueryValueEx(CradleCall& call) {
    std::uint32_t key = 0, size = 0;
    std::optional<std::u16string> name;
    std::uint8_t wantData = 0;
    FrameReader& a = call.arguments;
    if (!a.u32(key) || !a.text(name, wire::kMostTextUnits) || !a.u8(wantData) || !a.u32(size) ||
        !a.finished() || size > wire::kMostValueBytes) {
        return false;
    }
    std::vector<std::uint8_t> data(size);
    std::uint32_t type = 0;
    call.result = rapiOf(call).CeRegQueryValueEx({key}, pointer(name), nullptr, &type,
                                                 wantData != 0 ? data.data() : nullptr, &size);
    // Data goes out only after success. If the buffer was too small, the client gets the error and
    // the reported size with no bytes, and can ask again with more room.
    const bool filled = wantData != 0 && call.result == platform::kErrorSuccess;
    // The reported size is capped at the buffer's own, so the span cannot run past it: capacity 16
    // and a value of 4 bytes sends 4.
    call.reply.u32(type).u32(size).bytes(
        std::span(data.data(), filled ? std::min<std::size_t>(size, data.size()) : 0));
    return true;
}

// The size passed on is that of the bytes received, so it cannot disagree with the data.
bool regSetValueEx(CradleCall& call) {
    std::uint32_t key = 0, type = 0;
    std::optional<std::u16string> name;
    std::vector<std::uint8_t> data;
    FrameReader& a = call.arguments;
    if (!a.u32(key) || !a.text(name, wire::kMostTextUnits) || !a.u32(type) ||
        !a.bytes(data, wire::kMostValueBytes) || !a.finished()) {
        return false;
    }
    call.result = rapiOf(call).CeRegSetValueEx({key}, pointer(name), 0, type, data.data(),
                                               static_cast<std::uint32_t>(data.size()));
    return true;
}

bool regDeleteValue(CradleCall& call) {
    std::uint32_t key = 0;
    std::optional<std::u16string> name;
    if (!call.arguments.u32(key) || !call.arguments.text(name, wire::kMostTextUnits) ||
        !call.arguments.finished()) {
        return false;
    }
    call.result = rapiOf(call).CeRegDeleteValue({key}, pointer(name));
    return true;
}

bool regCloseKey(CradleCall& call) {
    std::uint32_t key = 0;
    if (!call.arguments.u32(key) || !call.arguments.finished()) {
        return false;
    }
    call.result = rapiOf(call).CeRegCloseKey({key});
    return true;
}

bool getStoreInformation(CradleCall& call) {
    if (!call.arguments.finished()) {
        return false;
    }
    std::uint64_t size = 0, free = 0;
    call.result = rapiOf(call).CeGetStoreInformation(&size, &free);
    takeLastError(call);
    call.reply.u64(size).u64(free);
    return true;
}

// The three figures go out in the order of the call's parameters: free to the caller, total, total
// free.
bool getDiskFreeSpaceEx(CradleCall& call) {
    std::u16string folder;
    if (!call.arguments.text(folder, wire::kMostPathUnits) || !call.arguments.finished()) {
        return false;
    }
    std::uint64_t freeToCaller = 0, total = 0, totalFree = 0;
    call.result = rapiOf(call).CeGetDiskFreeSpaceEx(folder.c_str(), &freeToCaller, &total,
                                                    &totalFree);
    takeLastError(call);
    call.reply.u64(freeToCaller).u64(total).u64(totalFree);
    return true;
}

struct Operation {
    std::uint16_t code;
    bool (*run)(CradleCall& call);
};

// Searched from the top, so the rows may stand in any order, but a repeated code would never reach
// its second row. A new operation needs its function above and a row here.
constexpr Operation kOperations[] = {
    {op::kPing, &ping},
    {op::kRapiInitEx, &rapiInitEx},
    {op::kAwaitConnection, &awaitConnection},
    {op::kRapiUninit, &rapiUninit},
    {op::kCreateFile, &createFile},
    {op::kReadFile, &readFile},
    {op::kWriteFile, &writeFile},
    {op::kCloseHandle, &closeHandle},
    {op::kDeleteFile, &pathCall<&RapiService::CeDeleteFile>},
    {op::kGetFileAttributes, &pathCall<&RapiService::CeGetFileAttributes>},
    {op::kFindAllFiles, &findAllFiles},
    {op::kCopyFile, &copyFile},
    {op::kCreateProcess, &createProcess},
    {op::kRegOpenKeyEx, &regOpenKeyEx},
    {op::kRegCreateKeyEx, &regCreateKeyEx},
    {op::kRegQueryValueEx, &regQueryValueEx},
    {op::kRegSetValueEx, &regSetValueEx},
    {op::kRegDeleteValue, &regDeleteValue},
    {op::kRegCloseKey, &regCloseKey},
    {op::kGetStoreInformation, &getStoreInformation},
    {op::kGetDiskFreeSpaceEx, &getDiskFreeSpaceEx},
};

}  // namespace

// An unknown code is told apart from bad arguments because the bridge answers the first with a
// frame and closes the connection for the second.
CradleOutcome runCradleOperation(std::uint16_t operation, CradleCall& call) {
    for (const Operation& o : kOperations) {
        if (o.code == operation) {
            return o.run(call) ? CradleOutcome::Done : CradleOutcome::Malformed;
        }
    }
    return CradleOutcome::UnknownOperation;
}

}  // namespace simulator::bridges
