// The stand-in of the handheld maker's platform library "QXAPI.dll" on a desktop, which has no
// pod, no I/O lines and no I2C bus. The library keeps the state such hardware would have in the
// registry of the machine it runs on, under HKEY_LOCAL_MACHINE "Software\TalvikKit\QXAPI", so
// a test (or a person) fits or removes a pod and drives the input lines by writing values there:
//
//   "PodId"       double word: a pod is fitted and answers with this identification register
//                 (0x20 shielded, 0x21 non-shielded); no value: no pod answers on the bus
//   "Inputs"      double word: the levels the outside drives onto the lines (bit n: line n)
//   "Latches", "Directions", "Alternates"   double words the library keeps: output latches,
//                 directions (1 = output) and alternate functions of the lines
//   "Pulls", "Suspends"   binary, 32 double words: each line's pull and sleep mode (0: unset)
//   "Power"       double word: the last QXSetPower mode
//   "Log"         multi-string: the latest calls, oldest first, as the simulation's pod lines
//                 log them ("QXSetGPIO(0x00000604, 0x00000704) = 1")
//
// Calls answer as the simulation's pod lines do: line and power calls 1, or 0 for arguments
// they refuse (a null pointer, an unknown mode, more or less than one line); QXGetI2CRegister 0
// with the register in the third byte, 1 for bad arguments, 2 when no pod answers. One named
// mutex of the session serialises the calls of every process.
//
// With the simulator's device connection named there ("Device" = "127.0.0.1:N", the address
// `talvik-sim --device-port` prints), every call is made on the simulated handheld's pod lines
// instead (device_connection.h), which also bring the button state register and the keys.
#define TALVIK_BUILDING_QXAPI
#include "win32/standins/qxapi_exports.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>

#include "win32/standins/device_connection.h"

namespace {

constexpr wchar_t kStateKey[] = L"Software\\TalvikKit\\QXAPI";
constexpr wchar_t kMutexName[] = L"TalvikKitQXAPI";
constexpr std::uint32_t kLineCount = 32;
constexpr std::uint32_t kDone = 1;
constexpr std::uint32_t kRefused = 0;
constexpr std::uint32_t kI2CDone = 0;
constexpr std::uint32_t kI2CBadArguments = 1;
constexpr std::uint32_t kI2CNoDevice = 2;
constexpr std::uint32_t kPullModes[] = {0xC000, 0xA000};
constexpr std::uint32_t kSuspendModes[] = {0x200, 0x280, 0x300};
// The log keeps this many calls, and this many characters of the longest one.
constexpr std::size_t kLogLines = 512;
constexpr std::size_t kLineCapacity = 96;

// The library's state for one call: the mutex held and the key open.
class State {
public:
    State() {
        mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
        if (mutex_ != nullptr) {
            WaitForSingleObject(mutex_, INFINITE);
        }
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStateKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~State() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
        if (mutex_ != nullptr) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool has(const wchar_t* name) {
        return key_ != nullptr &&
               RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    std::uint32_t word(const wchar_t* name) {
        DWORD value = 0;
        DWORD size = sizeof value;
        DWORD type = 0;
        if (key_ == nullptr ||
            RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD) {
            return 0;
        }
        return value;
    }
    void setWord(const wchar_t* name, std::uint32_t value) {
        if (key_ != nullptr) {
            const DWORD v = value;
            RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        }
    }
    void masked(const wchar_t* name, std::uint32_t value, std::uint32_t mask) {
        setWord(name, (word(name) & ~mask) | (value & mask));
    }
    void setLineMode(const wchar_t* name, std::uint32_t line, std::uint32_t mode) {
        DWORD modes[kLineCount] = {};
        DWORD size = sizeof modes;
        if (key_ == nullptr) {
            return;
        }
        RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(modes), &size);
        for (std::uint32_t i = 0; i < kLineCount; ++i) {
            if (line == 1u << i) {
                modes[i] = mode;
            }
        }
        RegSetValueExW(key_, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(modes),
                       sizeof modes);
    }
    // Appends one line to the log, dropping the oldest beyond kLogLines.
    void log(const char* text) {
        if (key_ == nullptr) {
            return;
        }
        static wchar_t lines[(kLogLines + 1) * kLineCapacity + 1];
        DWORD size = sizeof lines - sizeof(wchar_t) * kLineCapacity;
        DWORD type = 0;
        std::size_t used = 0;
        if (RegQueryValueExW(key_, L"Log", nullptr, &type, reinterpret_cast<BYTE*>(lines), &size) ==
                ERROR_SUCCESS &&
            type == REG_MULTI_SZ) {
            used = size / sizeof(wchar_t);
            // Without the list's closing terminator.
            while (used > 0 && lines[used - 1] == L'\0') {
                --used;
            }
            if (used > 0) {
                ++used;
            }
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < used; ++i) {
            count += lines[i] == L'\0' ? 1 : 0;
        }
        std::size_t start = 0;
        while (count >= kLogLines) {
            start += std::wcslen(lines + start) + 1;
            --count;
        }
        std::size_t at = used;
        for (std::size_t i = 0; text[i] != '\0' && i + 1 < kLineCapacity; ++i) {
            lines[at++] = static_cast<wchar_t>(text[i]);
        }
        lines[at++] = L'\0';
        lines[at++] = L'\0';
        RegSetValueExW(key_, L"Log", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(lines + start),
                       static_cast<DWORD>((at - start) * sizeof(wchar_t)));
    }

private:
    HANDLE mutex_ = nullptr;
    HKEY key_ = nullptr;
};

template <std::size_t N>
bool isOneOf(const std::uint32_t (&codes)[N], std::uint32_t mode) {
    for (const std::uint32_t code : codes) {
        if (code == mode) {
            return true;
        }
    }
    return false;
}

bool oneLine(std::uint32_t line) {
    return line != 0 && (line & (line - 1)) == 0;
}

// "Name(0x00000604, 0x00000704) = 1", as the simulation's pod lines log a call.
std::uint32_t logged(State& state, const char* function, std::uint32_t first, std::uint32_t second,
                     std::uint32_t result) {
    char text[kLineCapacity];
    std::snprintf(text, sizeof text, "%s(0x%08X, 0x%08X) = %u", function,
                  static_cast<unsigned>(first), static_cast<unsigned>(second),
                  static_cast<unsigned>(result));
    state.log(text);
    return result;
}

std::uint32_t setMasked(const wchar_t* name, const char* function, std::uint32_t value,
                        std::uint32_t mask) {
    State state;
    state.masked(name, value, mask);
    return logged(state, function, value, mask, kDone);
}

std::uint32_t setMode(const wchar_t* name, const char* function, std::uint32_t line,
                      std::uint32_t mode, bool known) {
    State state;
    const bool accepted = known && oneLine(line);
    if (accepted) {
        state.setLineMode(name, line, mode);
    }
    return logged(state, function, line, mode, accepted ? kDone : kRefused);
}

}  // namespace

std::uint32_t QXGetGPIO(std::uint32_t* levels) {
    if (const auto remote = win32::standins::device::getGpio(levels)) {
        return *remote;
    }
    State state;
    if (levels == nullptr) {
        state.log("QXGetGPIO(null) = 0");
        return kRefused;
    }
    const std::uint32_t directions = state.word(L"Directions");
    *levels = (state.word(L"Latches") & directions) | (state.word(L"Inputs") & ~directions);
    char text[kLineCapacity];
    std::snprintf(text, sizeof text, "QXGetGPIO(&0x%08X) = %u", static_cast<unsigned>(*levels),
                  static_cast<unsigned>(kDone));
    state.log(text);
    return kDone;
}

std::uint32_t QXSetGPIO(std::uint32_t value, std::uint32_t mask) {
    if (const auto remote = win32::standins::device::setGpio(value, mask)) {
        return *remote;
    }
    return setMasked(L"Latches", "QXSetGPIO", value, mask);
}

std::uint32_t QXSetGPIODirection(std::uint32_t value, std::uint32_t mask) {
    if (const auto remote = win32::standins::device::setGpioDirection(value, mask)) {
        return *remote;
    }
    return setMasked(L"Directions", "QXSetGPIODirection", value, mask);
}

std::uint32_t QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask) {
    if (const auto remote = win32::standins::device::setGpioAltState(value, mask)) {
        return *remote;
    }
    return setMasked(L"Alternates", "QXSetGPIOAltState", value, mask);
}

std::uint32_t QXSetGPIOPull(std::uint32_t line, std::uint32_t mode) {
    if (const auto remote = win32::standins::device::setGpioPull(line, mode)) {
        return *remote;
    }
    return setMode(L"Pulls", "QXSetGPIOPull", line, mode, isOneOf(kPullModes, mode));
}

std::uint32_t QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode) {
    if (const auto remote = win32::standins::device::setGpioSuspend(line, mode)) {
        return *remote;
    }
    return setMode(L"Suspends", "QXSetGPIOSuspend", line, mode, isOneOf(kSuspendModes, mode));
}

std::uint32_t QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length) {
    if (const auto remote = win32::standins::device::getI2CRegister(buffer, length)) {
        return *remote;
    }
    State state;
    std::uint32_t result = kI2CDone;
    if (buffer == nullptr || length != 3 || buffer[0] != 0x20 || buffer[1] != 0x00) {
        result = kI2CBadArguments;
    } else if (!state.has(L"PodId")) {
        result = kI2CNoDevice;
    } else {
        buffer[2] = static_cast<std::uint8_t>(state.word(L"PodId"));
    }
    // The buffer as left, its first bytes up to three.
    char bytes[32] = "null";
    if (buffer != nullptr) {
        int at = std::snprintf(bytes, sizeof bytes, "&{");
        for (std::uint32_t i = 0; i < length && i < 3; ++i) {
            at += std::snprintf(bytes + at, sizeof bytes - static_cast<std::size_t>(at), "%s0x%02X",
                                i == 0 ? "" : ", ", buffer[i]);
        }
        std::snprintf(bytes + at, sizeof bytes - static_cast<std::size_t>(at), "}");
    }
    char text[kLineCapacity];
    std::snprintf(text, sizeof text, "QXGetI2CRegister(%s, %u) = %u", bytes,
                  static_cast<unsigned>(length), static_cast<unsigned>(result));
    state.log(text);
    return result;
}

std::uint32_t QXSetPower(std::uint32_t mode) {
    if (const auto remote = win32::standins::device::setPower(mode)) {
        return *remote;
    }
    State state;
    state.setWord(L"Power", mode);
    char text[kLineCapacity];
    std::snprintf(text, sizeof text, "QXSetPower(0x%08X) = %u", static_cast<unsigned>(mode),
                  static_cast<unsigned>(kDone));
    state.log(text);
    return kDone;
}

volatile std::uint32_t* TalvikButtonRegister() {
    return win32::standins::device::buttonRegister();
}
