// TalvikBackendCheck.exe: a small program on the Win32 backend, for what the tests under Wine
// check of the backend across processes. Its command line is one check; its exit code the
// answer.
//
//   hold NAME VALUE MS   opens the named event NAME, gives it the data value VALUE and keeps it
//                        open for MS milliseconds; exit code 0
//   get NAME             opens the named event NAME: exit code its data value
#include <cstdint>
#include <string>
#include <vector>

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
    return 0xFFFFFFFFu;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&checkMain, {});
}
