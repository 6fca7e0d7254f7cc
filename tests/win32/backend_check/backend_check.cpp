// TalvikBackendCheck.exe: a small program on the Win32 backend, for what the tests under Wine
// check of the backend across processes. Its command line is one check; its exit code the
// answer.
//
//   hold NAME VALUE MS   opens the named event NAME, gives it the data value VALUE and keeps it
//                        open for MS milliseconds; exit code 0
//   get NAME             opens the named event NAME: exit code its data value
//   serial-write PORT FLOW MS
//                        opens the serial port PORT at 9600 baud, 8 data bits, no parity, one
//                        stop bit, output flow by CTS when FLOW is "cts" ("none" otherwise),
//                        RTS off, a write total time-out of MS milliseconds, and writes the
//                        engine's revision request: exit code the bytes the write counted, or
//                        1000 and up when a call fails
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/system.h"
#include "win32/backend/win32_system.h"

namespace {

std::vector<std::u16string> words(const char16_t* line) {
    std::vector<std::u16string> out;
    std::u16string word;
    for (; line != nullptr && *line != u'\0'; ++line) {
        if (*line == u' ') {
            if (!word.empty()) {
                out.push_back(word);
            }
            word.clear();
        } else {
            word += *line;
        }
    }
    if (!word.empty()) {
        out.push_back(word);
    }
    return out;
}

std::uint32_t number(const std::u16string& text) {
    std::uint32_t value = 0;
    for (const char16_t c : text) {
        value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    return value;
}

std::uint32_t serialWrite(platform::System& system, const std::u16string& port, bool ctsFlow,
                          std::uint32_t timeoutMs) {
    constexpr std::uint32_t kCallFailed = 1000;
    constexpr std::uint8_t kRevisionRequest[] = {0x04, 0xA3, 0x04, 0x00, 0xFF, 0x55};
    platform::Files& files = system.files();
    platform::Serial& serial = system.serial();
    const platform::Handle handle =
        files.createFile(port.c_str(), platform::kGenericRead | platform::kGenericWrite, 0,
                         platform::kOpenExisting, 0);
    if (!handle.valid()) {
        return kCallFailed;
    }
    platform::Dcb dcb;
    dcb.baudRate = 9600;
    dcb.outxCtsFlow = ctsFlow;
    dcb.rtsControl = platform::kRtsControlDisable;
    platform::CommTimeouts timeouts;
    timeouts.writeTotalTimeoutConstant = timeoutMs;
    std::uint32_t written = 0;
    std::uint32_t result = kCallFailed + 1;
    if (serial.setCommState(handle, dcb) && serial.setCommTimeouts(handle, timeouts)) {
        result = files.writeFile(handle, kRevisionRequest, sizeof kRevisionRequest, &written)
                     ? written
                     : kCallFailed + 2;
    }
    system.kernel().closeHandle(handle);
    return result;
}

std::uint32_t checkMain(platform::System& system) {
    platform::Kernel& kernel = system.kernel();
    const std::vector<std::u16string> args = words(system.commandLine());
    if (args.size() == 4 && args[0] == u"hold") {
        const platform::Handle event = kernel.createEvent(false, false, args[1].c_str());
        if (!event.valid() || !kernel.setEventData(event, number(args[2]))) {
            return 1;
        }
        kernel.sleep(number(args[3]));
        kernel.closeHandle(event);
        return 0;
    }
    if (args.size() == 2 && args[0] == u"get") {
        const platform::Handle event = kernel.createEvent(false, false, args[1].c_str());
        const std::uint32_t data = kernel.getEventData(event);
        kernel.closeHandle(event);
        return data;
    }
    if (args.size() == 4 && args[0] == u"serial-write") {
        return serialWrite(system, args[1], args[2] == u"cts", number(args[3]));
    }
    return 0xFFFFFFFFu;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&checkMain, {});
}
