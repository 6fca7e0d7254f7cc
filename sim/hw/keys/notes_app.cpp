#include "sim/hw/keys/notes_app.h"

#include "sim/hw/keys/us_key_layout.h"

namespace sim::hw {

void NotesApp::keyEvent(const KeyEvent& event) {
    if (event.virtualKey == platform::kVkShift) {
        shift_ = !event.keyUp();
        return;
    }
    if (event.keyUp()) {
        return;
    }
    if (event.virtualKey == kVkBackspace) {
        if (!text_.empty()) {
            text_.pop_back();
        }
        return;
    }
    if (const auto character = usLayoutCharacter(event.virtualKey, shift_)) {
        text_.push_back(static_cast<char>(*character));
    }
}

}  // namespace sim::hw
