#pragma once
// Typing into the notes application as the wedge types: key-down and key-up events by the US
// layout, Shift around a key that needs it.
#include <cstdint>
#include <string_view>

#include "sim/hw/keys/notes_app.h"
#include "sim/hw/keys/us_key_layout.h"

namespace talvik::testing {

inline constexpr std::uint32_t kKeyDown = platform::kKeyEventSilent;
inline constexpr std::uint32_t kKeyUp = platform::kKeyEventKeyUp | platform::kKeyEventSilent;

inline void keyInto(sim::hw::NotesApp& notes, std::uint8_t vk, std::uint32_t flags) {
    notes.keyEvent({.virtualKey = vk, .flags = flags});
}

// One character as the wedge types it: Shift around the key where the layout needs it.
inline void typeStroke(sim::hw::NotesApp& notes, sim::hw::KeyStroke stroke) {
    if (stroke.shift) {
        keyInto(notes, platform::kVkShift, kKeyDown);
    }
    keyInto(notes, stroke.virtualKey, kKeyDown);
    keyInto(notes, stroke.virtualKey, kKeyUp);
    if (stroke.shift) {
        keyInto(notes, platform::kVkShift, kKeyUp);
    }
}

// Every byte of `text` by its key ('\b' is Backspace).
inline void typeText(sim::hw::NotesApp& notes, std::string_view text) {
    for (const char c : text) {
        typeStroke(notes, sim::hw::usLayoutKeyFor(static_cast<std::uint8_t>(c)));
    }
}

// As typeText, with '#' clearing the note.
inline void editNote(sim::hw::NotesApp& notes, std::string_view edits) {
    for (const char c : edits) {
        if (c == '#') {
            notes.clear();
        } else {
            typeText(notes, std::string_view(&c, 1));
        }
    }
}

}  // namespace talvik::testing
