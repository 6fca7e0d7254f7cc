#include "win32/backend/win32_system.h"

#include <new>

#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

// The device platform library of a program that does not import it: no lines to drive and no
// pod to answer on the bus.
std::uint32_t noLines(std::uint32_t*) {
    return 0;
}
std::uint32_t noLines(std::uint32_t, std::uint32_t) {
    return 0;
}
std::uint32_t noBus(std::uint8_t*, std::uint32_t) {
    return 2;
}
std::uint32_t noPower(std::uint32_t) {
    return 0;
}

const platform::qxapi::Library kUnboundQxapi = {
    static_cast<platform::qxapi::QXGetGPIOFn>(&noLines),
    static_cast<platform::qxapi::QXSetGPIOFn>(&noLines),
    static_cast<platform::qxapi::QXSetGPIODirectionFn>(&noLines),
    static_cast<platform::qxapi::QXSetGPIOAltStateFn>(&noLines),
    static_cast<platform::qxapi::QXSetGPIOPullFn>(&noLines),
    static_cast<platform::qxapi::QXSetGPIOSuspendFn>(&noLines),
    &noBus,
    &noPower,
};

// What follows the program's name on its command line, as the desktop's start-up code cuts it:
// the name (quoted or up to the first blank), then the blanks after it.
const wchar_t* argumentsOf(const wchar_t* line) {
    if (line == nullptr) {
        return L"";
    }
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') {
            ++line;
        }
        if (*line == L'"') {
            ++line;
        }
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') {
            ++line;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

const wchar_t* programPath(wchar_t* buffer, DWORD capacity) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, capacity);
    buffer[length < capacity ? length : capacity - 1] = L'\0';
    return buffer;
}

}  // namespace

Win32System::Win32System(const ProgramImports& imports)
    : debug_(programPath(programPath_, sizeof programPath_ / sizeof programPath_[0])),
      libraries_(modules_),
      resources_(modules_),
      gdi_(modules_),
      windows_(modules_),
      rapi_(imports.rapi),
      qxapi_(imports.qxapi != nullptr ? *imports.qxapi : kUnboundQxapi) {}

const char16_t* Win32System::commandLine() {
    return utf16(argumentsOf(GetCommandLineW()));
}

std::uint32_t Win32System::moduleFileName(char16_t* buffer, std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    std::uint32_t count = 0;
    while (programPath_[count] != L'\0' && count + 1 < capacity) {
        buffer[count] = static_cast<char16_t>(programPath_[count]);
        ++count;
    }
    buffer[count] = u'\0';
    return count;
}

void runProgram(platform::ProgramEntry entry, const ProgramImports& imports) {
    SetProcessDPIAware();
    auto* system = new (std::nothrow) Win32System(imports);
    const std::uint32_t code = system != nullptr ? entry(*system) : 1;
    ExitProcess(code);
}

}  // namespace win32
