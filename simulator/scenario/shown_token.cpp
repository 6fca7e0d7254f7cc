/*
 * Renders a script token for a message: escapes a bounded prefix, marks a cut, then adds quotes if
 * the token did not open with one.
 */
#include "simulator/scenario/shown_token.h"

#include <cstdint>

#include "host/text/c_escapes.h"

namespace simulator {

std::string shownToken(std::string_view token) {
    // Counts input bytes; escapes can lengthen the result.
    constexpr std::size_t kShown = 60;
    std::string out;
    for (const char c : token.substr(0, kShown)) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            host::text::appendByteEscape(out, byte);
        }
    }
    if (token.size() > kShown) {
        out += "...";
    }
    return token.starts_with('"') ? out : "\"" + out + "\"";
}

}  // namespace simulator
