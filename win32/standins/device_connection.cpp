/*
 * Forwards the pod functions to the simulated handheld as bridge requests and acts on the key
 * events it sends back. Each function gets its connection from connection(), which opens it on
 * first use and then reads the button register once. From then on event(), on the connection's
 * reader thread, updates g_register and starts bound programs. An empty optional means that no
 * answer came, which a result of 0 does not.
 */
#include "win32/standins/device_connection.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/standins/bridge_connection.h"

namespace win32::standins::device {

namespace {

namespace wire = simulator::bridges::wire;
namespace op = wire::device;
using simulator::bridges::FrameReader;
using simulator::bridges::FrameWriter;

constexpr wchar_t kStateKey[] = L"Software\\TalvikKit\\QXAPI";
constexpr std::uint32_t kNoKeyHeld = 0xFFFFFFFFu;

BridgeConnection* g_device = nullptr;
// Written by the reader thread and polled through the pointer buttonRegister() gives out; volatile
// makes each poll read memory again.
volatile std::uint32_t g_register = kNoKeyHeld;

// A string value of the machine's registry, or nothing.
std::optional<std::wstring> registryText(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t text[512] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text);
}

// Only a double word other than 0 disables the keys; a missing value or one of another type leaves
// them on. It is read at each key press, so a change works from the next one.
bool keyboardDisabled() {
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_CURRENT_USER, L"ControlPanel\\Keybd", L"Disabled", RRF_RT_REG_DWORD,
                        nullptr, &value, &size) == ERROR_SUCCESS &&
           value != 0;
}

// The key driver's part: starts what key `key` is bound to.
void startBoundProgram(std::uint32_t key) {
    if (keyboardDisabled()) {
        return;
    }
    const std::wstring binding = L"ControlPanel\\Keybd\\PressRelease\\" + std::to_wstring(key);
    std::optional<std::wstring> program = registryText(HKEY_CURRENT_USER, binding, L"AppName");
    std::wstring commandLine;
    // An empty AppName counts as no binding, so the shell's key is tried next.
    if (program && !program->empty()) {
        commandLine = registryText(HKEY_CURRENT_USER, binding, L"CmdLine").value_or(L"");
    } else {
        // The number here is one higher: key 2 is looked up under "40c3". No arguments come from
        // this key, so commandLine stays empty.
        program = registryText(HKEY_LOCAL_MACHINE,
                               L"Software\\Microsoft\\Shell\\Keys\\40c" + std::to_wstring(key + 1),
                               L"");
    }
    if (!program || program->empty()) {
        return;
    }
    // The handheld's "\Windows\Pressling.exe" is the system drive's.
    std::wstring path = *program;
    // Only a single leading backslash gets the drive: with the system directory on C:,
    // "\Windows\Pressling.exe" becomes "C:\Windows\Pressling.exe". A network path with two
    // backslashes, or one that already names a drive, stays as it is.
    if (!path.empty() && path[0] == L'\\' && (path.size() < 2 || path[1] != L'\\')) {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        path = std::wstring(system, 2) + path;
    }
    // The quotes keep a path with spaces together as the first argument. CreateProcessW may write
    // into the command line, so it gets this local string's own buffer.
    std::wstring line = L"\"" + path + L"\"" + (commandLine.empty() ? L"" : L" " + commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started) != FALSE) {
        // Closing the handles does not stop the program; keeping them would leak two at every key
        // press.
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

void event(std::uint16_t operation, const std::vector<std::uint8_t>& body) {
    if (operation != op::kKeyChanged) {
        return;
    }
    FrameReader values(body);
    std::uint32_t key = 0, value = 0;
    std::uint8_t down = 0;
    // All three values are read before anything changes, so a body that is too short leaves the
    // register alone and starts nothing.
    if (!values.u32(key) || !values.u8(down) || !values.u32(value)) {
        return;
    }
    // The register changes before the program starts, so the program already sees it held.
    g_register = value;
    if (down != 0) {
        startBoundProgram(key);
    }
}

BridgeConnection* connection() {
    // Has to be noted before processConnection() fills the slot. Events report only changes, so
    // the first connection must ask for the register's present value.
    const bool fresh = g_device == nullptr;
    BridgeConnection* device = processConnection(g_device, kStateKey, L"Device",
                                                 wire::kDeviceProtocol, wire::kDeviceMostFrame,
                                                 &event);
    if (fresh && device != nullptr) {
        if (const auto reply = device->call(op::kReadButtonRegister)) {
            std::uint32_t value = kNoKeyHeld;
            FrameReader(reply->outputs).u32(value);
            g_register = value;
        }
    }
    return device;
}

// A call of two values and a result.
std::optional<std::uint32_t> twoValues(std::uint16_t operation, std::uint32_t first,
                                       std::uint32_t second) {
    BridgeConnection* device = connection();
    if (device == nullptr) {
        return std::nullopt;
    }
    const auto reply =
        device->call(operation, [&](FrameWriter& w) { w.u32(first).u32(second); });
    return reply ? std::optional(reply->result) : std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> getGpio(std::uint32_t* levels) {
    BridgeConnection* device = connection();
    if (device == nullptr) {
        return std::nullopt;
    }
    const auto reply = device->call(op::kQXGetGPIO);
    if (!reply) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    FrameReader(reply->outputs).u32(value);
    if (levels != nullptr) {
        *levels = value;
    }
    // A null pointer still gives an answer, 0, the same as the library's own refusal, so the
    // caller does not fall back to its registry state.
    return levels != nullptr ? reply->result : 0;
}

std::optional<std::uint32_t> setGpio(std::uint32_t value, std::uint32_t mask) {
    return twoValues(op::kQXSetGPIO, value, mask);
}
std::optional<std::uint32_t> setGpioDirection(std::uint32_t value, std::uint32_t mask) {
    return twoValues(op::kQXSetGPIODirection, value, mask);
}
std::optional<std::uint32_t> setGpioAltState(std::uint32_t value, std::uint32_t mask) {
    return twoValues(op::kQXSetGPIOAltState, value, mask);
}
std::optional<std::uint32_t> setGpioPull(std::uint32_t line, std::uint32_t mode) {
    return twoValues(op::kQXSetGPIOPull, line, mode);
}
std::optional<std::uint32_t> setGpioSuspend(std::uint32_t line, std::uint32_t mode) {
    return twoValues(op::kQXSetGPIOSuspend, line, mode);
}

std::optional<std::uint32_t> getI2CRegister(std::uint8_t* buffer, std::uint32_t length) {
    BridgeConnection* device = connection();
    if (device == nullptr) {
        return std::nullopt;
    }
    std::uint8_t bytes[3] = {};
    if (buffer != nullptr) {
        // A shorter buffer is filled up with zeros: length 2 sends two bytes and a 0. The true
        // length goes along, so the other side can still judge it.
        std::memcpy(bytes, buffer, length < 3 ? length : 3);
    }
    const auto reply = device->call(op::kQXGetI2CRegister, [&](FrameWriter& w) {
        w.u8(bytes[0]).u8(bytes[1]).u8(bytes[2]).u32(buffer != nullptr ? length : 0);
    });
    if (!reply) {
        return std::nullopt;
    }
    FrameReader out(reply->outputs);
    out.u8(bytes[0]);
    out.u8(bytes[1]);
    out.u8(bytes[2]);
    // The caller's buffer changes only on result 0, and never past its length or the third byte.
    if (buffer != nullptr && reply->result == 0) {
        std::memcpy(buffer, bytes, length < 3 ? length : 3);
    }
    return reply->result;
}

std::optional<std::uint32_t> setPower(std::uint32_t mode) {
    BridgeConnection* device = connection();
    if (device == nullptr) {
        return std::nullopt;
    }
    const auto reply = device->call(op::kQXSetPower, [&](FrameWriter& w) { w.u32(mode); });
    return reply ? std::optional(reply->result) : std::nullopt;
}

volatile std::uint32_t* buttonRegister() {
    // The pointer stays valid after the server closes the connection, since the slot is never
    // cleared; the word then keeps its last value.
    return connection() != nullptr ? &g_register : nullptr;
}

}  // namespace win32::standins::device
