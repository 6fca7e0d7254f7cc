/*
 * Edits a note from key events, keeping its newest part in memory and counting the bytes that
 * left. The note's length is the two together, and typing, Backspace and clearing each raise the
 * revision.
 */
#include "sim/hw/keys/notes_app.h"

#include <algorithm>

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
            ++revision_;
        } else if (left_ != 0) {
            if (spill_ != nullptr) {
                spill_->removeLast();
            }
            // Without a spill the byte is already gone, but the length still has to shrink.
            --left_;
            ++revision_;
        }
        // After a read at length 10, one Backspace lowers this to 9, and typing a new tenth byte
        // leaves it there, so the reader fetches that byte again.
        unchanged_ = std::min(unchanged_, length());
        return;
    }
    if (const auto character = usLayoutCharacter(event.virtualKey, shift_)) {
        text_.push_back(static_cast<char>(*character));
        ++revision_;
        keepWithinBound();
    }
}

void NotesApp::keepWithinBound() {
    if (text_.size() <= keptBytes_) {
        return;
    }
    // The oldest quarter at once, so the text moves down once per quarter of the bound typed.
    const std::size_t leaving = text_.size() - keptBytes_ / 4 * 3;
    // With a bound of 65,536, byte 65,537 makes 16,385 leave and 49,152 stay.
    if (spill_ != nullptr) {
        spill_->append(std::string_view(text_).substr(0, leaving));
    }
    text_.erase(0, leaving);
    left_ += leaving;
}

void NotesApp::clear() {
    if (spill_ != nullptr) {
        spill_->clear();
    }
    text_.clear();
    left_ = 0;
    unchanged_ = 0;
    ++revision_;
}

std::uint64_t NotesApp::takeUnchangedLength() {
    const std::uint64_t unchanged = unchanged_;
    unchanged_ = length();
    return unchanged;
}

void NotesApp::setKeptBytes(std::size_t bytes) {
    // Below 4 the quarter would round to 0 and the whole text would leave.
    keptBytes_ = bytes < 4 ? 4 : bytes;
    keepWithinBound();
}

}  // namespace sim::hw
