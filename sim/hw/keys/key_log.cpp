/*
 * Writes key events as text, one line an event; a single line and the whole log come from the same
 * appender, so they read alike.
 */
#include "sim/hw/keys/key_log.h"

#include "host/text/hex.h"

namespace sim::hw {
namespace {

// The flags as "%X" writes them: no leading zeros, one digit at least.
int hexDigits(std::uint32_t value) {
    int digits = 1;
    // 0 keeps its one digit and 0x10 gets two; stopping at 8 keeps the shift below 32 bits.
    while (digits < 8 && (value >> (4 * digits)) != 0) {
        ++digits;
    }
    return digits;
}

}  // namespace

void KeyLog::appendLine(std::string& out, const KeyEvent& event) {
    out += event.keyUp() ? "up " : "down ";
    host::text::appendHex(out, event.virtualKey, 2);
    out += ' ';
    host::text::appendHex(out, event.flags, hexDigits(event.flags));
    out += '\n';
}

std::string KeyLog::line(const KeyEvent& event) {
    std::string text;
    appendLine(text, event);
    text.pop_back();
    return text;
}

std::string KeyLog::text() const {
    std::string all;
    for (const KeyEvent& event : events_) {
        appendLine(all, event);
    }
    return all;
}

}  // namespace sim::hw
