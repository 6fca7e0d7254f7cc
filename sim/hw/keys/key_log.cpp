#include "sim/hw/keys/key_log.h"

namespace sim::hw {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendHex(std::string& out, std::uint32_t value, int minimumDigits) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 8);
    for (int i = count; i < minimumDigits; ++i) {
        out += '0';
    }
    while (count > 0) {
        out += digits[--count];
    }
}

}  // namespace

void KeyLog::appendLine(std::string& out, const KeyEvent& event) {
    out += event.keyUp() ? "up " : "down ";
    appendHex(out, event.virtualKey, 2);
    out += ' ';
    appendHex(out, event.flags, 1);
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
