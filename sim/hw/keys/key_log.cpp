#include "sim/hw/keys/key_log.h"

#include <cstdio>

namespace sim::hw {

std::string KeyLog::line(const KeyEvent& event) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %02X %X", event.keyUp() ? "up" : "down",
                  static_cast<unsigned>(event.virtualKey), static_cast<unsigned>(event.flags));
    return text;
}

std::string KeyLog::text() const {
    std::string all;
    for (const KeyEvent& event : events_) {
        all += line(event);
        all += '\n';
    }
    return all;
}

}  // namespace sim::hw
