#pragma once
// The handheld's notes application: a plain text editor that has the keyboard focus unless
// another target takes it, so whatever a program types can be read back as text.
//
// It turns key-down events into characters by the US layout (sim/hw/us_key_layout.h), Shift
// being held between the Shift key's down and up events; Backspace removes the last character.
// Key-up events of other keys, and keys that type no character, change nothing. The text is
// bytes, one per character typed (0x80 ... 0xFF included).
//
// Its memory is bounded: it keeps the newest kKeptBytes of the note. When the note passes that,
// its oldest quarter leaves: to the spill when one is set (a scenario's file, so the whole note
// can still be compared), or dropped. The note's length counts what left as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/hw/keys/keyboard_focus.h"

namespace sim::hw {

// Where the note's oldest text goes when it leaves memory.
class NotesSpill {
public:
    virtual ~NotesSpill() = default;
    virtual void append(std::string_view oldest) = 0;
    // Backspace past the text kept: the last byte the spill took is removed.
    virtual void removeLast() = 0;
    // The note was emptied.
    virtual void clear() = 0;
};

class NotesApp final : public KeyboardFocus {
public:
    // Eight scans of an 8000-byte barcode.
    static constexpr std::size_t kKeptBytes = 64 * 1024;

    void keyEvent(const KeyEvent& event) override;

    // The note's newest text: all of it while it is within the bound.
    const std::string& typedText() const { return text_; }
    // Bytes of the note before typedText() that left memory, and the note's whole length.
    std::uint64_t leftBytes() const { return left_; }
    std::uint64_t length() const { return left_ + text_.size(); }
    // Goes up at every change of the note, so a reader can tell a change its length hides.
    std::uint64_t revision() const { return revision_; }
    // The length up to which the note is as it was at the previous call (the note's length
    // then, or less where Backspace or clearing took bytes away since): a reader that showed
    // the note then needs every byte from here on, and none before. It counts again from the
    // length now. One reader takes it (the web page's driver).
    std::uint64_t takeUnchangedLength();
    bool shiftHeld() const { return shift_; }
    // A new, empty note; the Shift state stays as the keyboard left it.
    void clear();

    void setKeptBytes(std::size_t bytes);
    // The spill must outlive its time here; null drops what leaves.
    void setSpill(NotesSpill* spill) { spill_ = spill; }

private:
    void keepWithinBound();

    std::string text_;
    std::uint64_t left_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t unchanged_ = 0;
    std::size_t keptBytes_ = kKeptBytes;
    NotesSpill* spill_ = nullptr;
    bool shift_ = false;
};

}  // namespace sim::hw
