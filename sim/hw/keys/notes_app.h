#pragma once
// The handheld's notes application: a plain text editor that has the keyboard focus unless
// another target takes it, so whatever a program types can be read back as text.
//
// It turns key-down events into characters by the US layout (sim/hw/us_key_layout.h), Shift
// being held between the Shift key's down and up events; Backspace removes the last character.
// Key-up events of other keys, and keys that type no character, change nothing. The text is
// bytes, one per character typed (0x80 ... 0xFF included).
#include <string>

#include "sim/hw/keys/keyboard_focus.h"

namespace sim::hw {

class NotesApp final : public KeyboardFocus {
public:
    void keyEvent(const KeyEvent& event) override;

    const std::string& typedText() const { return text_; }
    bool shiftHeld() const { return shift_; }
    // A new, empty note; the Shift state stays as the keyboard left it.
    void clear() { text_.clear(); }

private:
    std::string text_;
    bool shift_ = false;
};

}  // namespace sim::hw
