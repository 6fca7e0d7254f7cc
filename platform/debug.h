#pragma once
// Debug output: finished text lines for whoever watches the machine (never the user).
//
// Programs write printf-style wide lines through `debugPrintf`, which formats into a stack
// buffer, so a diagnostic costs no heap allocation. Lines end in "\r\n" where the program puts it.
#include <cstddef>

#include "platform/debug_format.h"

namespace platform {

class Debug {
public:
    virtual ~Debug() = default;
    virtual void outputDebugString(const char16_t* text) = 0;
};

// Longer lines are cut to this many characters, terminator included.
inline constexpr std::size_t kDebugLineCapacity = 512;

template <class... Args>
void debugPrintf(Debug& debug, const char16_t* format, Args... args) {
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg()};
    char16_t line[kDebugLineCapacity];
    formatDebugText(line, kDebugLineCapacity, format, list, sizeof...(Args));
    debug.outputDebugString(line);
}

}  // namespace platform
