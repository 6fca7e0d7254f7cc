// The stand-in of the synchronisation link's remote API "RAPI.dll" on a desktop.
//
// With the simulator's cradle bridge named in the registry (HKEY_LOCAL_MACHINE
// "Software\TalvikKit\RAPI" "Cradle" = "127.0.0.1:N", the address `talvik-sim --cradle-port`
// prints), every call is made on the simulated handheld over the cradle protocol
// (simulator/bridges/bridge_protocol.h), as the simulated PC's programs make it: the handheld's
// files, registry and programs, its handles and keys, its cradle switch. The connection attempt
// CeRapiInitEx starts is waited for in the simulation's time; its event is set when it finishes.
//
// Without a bridge (or when the simulator cannot be reached) no device is ever there. A
// connection attempt starts and never finishes: CeRapiInitEx gives an event that stays
// unsignalled until CeRapiUninit, as the real library does while no device is cradled, so a
// caller that waits with a time-out sees the attempt fail as a device that is not there. Every
// remote file, process and registry call fails, with ERROR_NOT_READY (the link is down) where
// CeGetLastError reads it or as the registry result.
#define TALVIK_BUILDING_RAPI
#include "win32/standins/rapi_exports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win32/standins/bridge_connection.h"

namespace {

namespace wire = simulator::bridges::wire;
namespace op = wire::cradle;
using simulator::bridges::FrameReader;
using simulator::bridges::FrameWriter;
using win32::standins::BridgeConnection;

constexpr HRESULT kAlreadyInitialized = static_cast<HRESULT>(0x80041001u);
constexpr wchar_t kStateKey[] = L"Software\\TalvikKit\\RAPI";
// How long one wait for the attempt lasts in the simulation, so CeRapiUninit is never held up
// for longer by the waiting thread.
constexpr std::uint32_t kWaitSliceMs = 250;
constexpr std::uint32_t kWaitTimedOut = 258;

// The one attempt of the process; guarded by the lock, as any thread may initialise.
SRWLOCK g_lock = SRWLOCK_INIT;
HANDLE g_attempt = nullptr;
RAPIINIT* g_record = nullptr;
bool g_waiting = false;
// Counts the attempts, so a waiting thread of an earlier one never speaks for a later one.
std::uintptr_t g_generation = 0;
thread_local DWORD t_lastError = ERROR_SUCCESS;

BridgeConnection* g_cradle = nullptr;

BridgeConnection* cradle() {
    return win32::standins::processConnection(g_cradle, kStateKey, L"Cradle",
                                              wire::kCradleProtocol, wire::kCradleMostFrame);
}

template <class Result>
Result linkDown(Result result) {
    t_lastError = ERROR_NOT_READY;
    return result;
}

std::u16string text(LPCWSTR value) {
    return value != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(value))
                            : std::u16string();
}

std::uint32_t value(HANDLE handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}
std::uint32_t value(HKEY key) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
}
template <class Native>
Native native(std::uint32_t v) {
    return reinterpret_cast<Native>(static_cast<std::intptr_t>(static_cast<std::int32_t>(v)));
}

// Makes a call on the handheld; nothing (with the link down) when the bridge is not there.
std::optional<BridgeConnection::Reply> remote(std::uint16_t operation,
                                              const BridgeConnection::Arguments& arguments = {}) {
    BridgeConnection* connection = cradle();
    if (connection == nullptr) {
        return std::nullopt;
    }
    auto reply = connection->call(operation, arguments);
    if (!reply || reply->status != static_cast<std::uint32_t>(wire::ReplyStatus::kDone)) {
        return std::nullopt;
    }
    t_lastError = reply->lastError;
    return reply;
}

// Waits for the attempt in slices until it finishes or the program uninitialises.
DWORD WINAPI awaitAttempt(LPVOID generation) {
    for (;;) {
        auto reply = remote(op::kAwaitConnection,
                            [](FrameWriter& w) { w.u32(kWaitSliceMs); });
        AcquireSRWLockExclusive(&g_lock);
        if (reinterpret_cast<std::uintptr_t>(generation) != g_generation) {
            ReleaseSRWLockExclusive(&g_lock);
            return 0;
        }
        const bool stop = !g_waiting || !reply || reply->result != kWaitTimedOut;
        if (stop && g_waiting && reply) {
            std::uint32_t outcome = 0;
            FrameReader(reply->outputs).u32(outcome);
            g_record->hrRapiInit = static_cast<HRESULT>(outcome);
            SetEvent(g_attempt);
        }
        if (stop) {
            g_waiting = false;
        }
        ReleaseSRWLockExclusive(&g_lock);
        if (stop) {
            return 0;
        }
    }
}

}  // namespace

HRESULT WINAPI CeRapiInitEx(RAPIINIT* init) {
    if (init == nullptr || init->cbSize != sizeof(RAPIINIT)) {
        return E_INVALIDARG;
    }
    AcquireSRWLockExclusive(&g_lock);
    if (g_attempt != nullptr) {
        ReleaseSRWLockExclusive(&g_lock);
        return kAlreadyInitialized;
    }
    // On the handheld the attempt starts now (a refusal there is the call's result); the event
    // is set when it has finished there.
    const auto started = remote(op::kRapiInitEx);
    if (started && static_cast<HRESULT>(started->result) < 0) {
        ReleaseSRWLockExclusive(&g_lock);
        return static_cast<HRESULT>(started->result);
    }
    g_attempt = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_attempt == nullptr) {
        ReleaseSRWLockExclusive(&g_lock);
        return E_FAIL;
    }
    init->heRapiInit = g_attempt;
    init->hrRapiInit = S_OK;
    g_record = init;
    g_waiting = started.has_value();
    const std::uintptr_t generation = ++g_generation;
    ReleaseSRWLockExclusive(&g_lock);
    if (started) {
        const HANDLE waiter = CreateThread(nullptr, 0, &awaitAttempt,
                                           reinterpret_cast<LPVOID>(generation), 0, nullptr);
        if (waiter != nullptr) {
            CloseHandle(waiter);
        }
    }
    return S_OK;
}

HRESULT WINAPI CeRapiUninit() {
    AcquireSRWLockExclusive(&g_lock);
    const HANDLE attempt = g_attempt;
    g_attempt = nullptr;
    g_record = nullptr;
    g_waiting = false;
    ++g_generation;
    ReleaseSRWLockExclusive(&g_lock);
    if (attempt == nullptr) {
        return E_FAIL;
    }
    remote(op::kRapiUninit);
    CloseHandle(attempt);
    return S_OK;
}

DWORD WINAPI CeGetLastError() {
    return t_lastError;
}

HANDLE WINAPI CeCreateFile(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                           DWORD disposition, DWORD attributes, HANDLE) {
    const auto reply = remote(op::kCreateFile, [&](FrameWriter& w) {
        w.text(text(path)).u32(access).u32(shareMode).u32(disposition).u32(attributes);
    });
    return reply ? native<HANDLE>(reply->result) : linkDown(INVALID_HANDLE_VALUE);
}

BOOL WINAPI CeWriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                        LPOVERLAPPED) {
    if (written != nullptr) {
        *written = 0;
    }
    // The link carries a block at a time; a larger write goes as several.
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    DWORD done = 0;
    do {
        const DWORD part = std::min<DWORD>(toWrite - done, wire::kMostTransfer);
        const auto reply = remote(op::kWriteFile, [&](FrameWriter& w) {
            w.u32(value(file)).bytes(std::span(bytes + done, part));
        });
        if (!reply) {
            return linkDown(FALSE);
        }
        std::uint32_t put = 0;
        FrameReader(reply->outputs).u32(put);
        done += put;
        if (written != nullptr) {
            *written = done;
        }
        if (reply->result == 0 || put < part) {
            return reply->result != 0;
        }
    } while (done < toWrite);
    return TRUE;
}

BOOL WINAPI CeReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (read != nullptr) {
        *read = 0;
    }
    const DWORD asked = std::min<DWORD>(toRead, wire::kMostTransfer);
    const auto reply =
        remote(op::kReadFile, [&](FrameWriter& w) { w.u32(value(file)).u32(asked); });
    if (!reply) {
        return linkDown(FALSE);
    }
    std::vector<std::uint8_t> data;
    FrameReader(reply->outputs).bytes(data, asked);
    if (!data.empty()) {
        std::memcpy(buffer, data.data(), data.size());
    }
    if (read != nullptr) {
        *read = static_cast<DWORD>(data.size());
    }
    return reply->result != 0;
}

BOOL WINAPI CeCloseHandle(HANDLE object) {
    const auto reply = remote(op::kCloseHandle, [&](FrameWriter& w) { w.u32(value(object)); });
    return reply ? reply->result != 0 : linkDown(FALSE);
}

BOOL WINAPI CeCreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES,
                            LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW,
                            LPPROCESS_INFORMATION information) {
    const std::u16string command = text(commandLine);
    const auto reply = remote(op::kCreateProcess, [&](FrameWriter& w) {
        w.text(text(applicationName)).text(commandLine != nullptr ? &command : nullptr);
    });
    if (!reply) {
        return linkDown(FALSE);
    }
    if (reply->result != 0 && information != nullptr) {
        FrameReader out(reply->outputs);
        std::uint32_t process = 0, thread = 0, processId = 0, threadId = 0;
        out.u32(process);
        out.u32(thread);
        out.u32(processId);
        out.u32(threadId);
        information->hProcess = native<HANDLE>(process);
        information->hThread = native<HANDLE>(thread);
        information->dwProcessId = processId;
        information->dwThreadId = threadId;
    }
    return reply->result != 0;
}

LONG WINAPI CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    const auto reply = remote(op::kRegOpenKeyEx,
                              [&](FrameWriter& w) { w.u32(value(key)).text(text(subKey)); });
    if (!reply) {
        return ERROR_NOT_READY;
    }
    std::uint32_t opened = 0;
    FrameReader(reply->outputs).u32(opened);
    if (result != nullptr && reply->result == ERROR_SUCCESS) {
        *result = native<HKEY>(opened);
    }
    return static_cast<LONG>(reply->result);
}

LONG WINAPI CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM,
                             LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (result != nullptr) {
        *result = nullptr;
    }
    const auto reply = remote(op::kRegCreateKeyEx,
                              [&](FrameWriter& w) { w.u32(value(key)).text(text(subKey)); });
    if (!reply) {
        return ERROR_NOT_READY;
    }
    FrameReader out(reply->outputs);
    std::uint32_t created = 0, how = 0;
    out.u32(created);
    out.u32(how);
    if (reply->result == ERROR_SUCCESS) {
        if (result != nullptr) {
            *result = native<HKEY>(created);
        }
        if (disposition != nullptr) {
            *disposition = how;
        }
    }
    return static_cast<LONG>(reply->result);
}

LONG WINAPI CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                              LPDWORD size) {
    const std::u16string valueName = text(name);
    const std::uint32_t room = size != nullptr ? std::min<DWORD>(*size, wire::kMostValueBytes) : 0;
    const auto reply = remote(op::kRegQueryValueEx, [&](FrameWriter& w) {
        w.u32(value(key))
            .text(name != nullptr ? &valueName : nullptr)
            .u8(data != nullptr ? 1 : 0)
            .u32(room);
    });
    if (!reply) {
        return ERROR_NOT_READY;
    }
    FrameReader out(reply->outputs);
    std::uint32_t kind = 0, needed = 0;
    std::vector<std::uint8_t> bytes;
    out.u32(kind);
    out.u32(needed);
    out.bytes(bytes, room);
    if (type != nullptr) {
        *type = kind;
    }
    if (size != nullptr) {
        *size = needed;
    }
    if (data != nullptr && !bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    return static_cast<LONG>(reply->result);
}

LONG WINAPI CeRegSetValueEx(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data,
                            DWORD size) {
    const std::u16string valueName = text(name);
    const DWORD length = data != nullptr ? std::min<DWORD>(size, wire::kMostValueBytes) : 0;
    const auto reply = remote(op::kRegSetValueEx, [&](FrameWriter& w) {
        w.u32(value(key))
            .text(name != nullptr ? &valueName : nullptr)
            .u32(type)
            .bytes(std::span(data, length));
    });
    return reply ? static_cast<LONG>(reply->result) : ERROR_NOT_READY;
}

LONG WINAPI CeRegDeleteValue(HKEY key, LPCWSTR name) {
    const std::u16string valueName = text(name);
    const auto reply = remote(op::kRegDeleteValue, [&](FrameWriter& w) {
        w.u32(value(key)).text(name != nullptr ? &valueName : nullptr);
    });
    return reply ? static_cast<LONG>(reply->result) : ERROR_NOT_READY;
}

LONG WINAPI CeRegCloseKey(HKEY key) {
    const auto reply = remote(op::kRegCloseKey, [&](FrameWriter& w) { w.u32(value(key)); });
    return reply ? static_cast<LONG>(reply->result) : ERROR_NOT_READY;
}
