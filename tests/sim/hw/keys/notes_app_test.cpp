// The notes application reads key events back as text by the US layout: every character the
// wedge's key table types reads back as itself. Its memory is bounded: past its bound the
// oldest text leaves, to the spill when it has one, and the note's length still counts it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sim/hw/keys/notes_app.h"
#include "sim/hw/keys/us_key_layout.h"
#include "tests/sim/hw/keys/notes_typing.h"

namespace sim::hw {
namespace {

using namespace std::string_view_literals;

constexpr std::uint32_t kDown = talvik::testing::kKeyDown;
constexpr std::uint32_t kUp = talvik::testing::kKeyUp;
using talvik::testing::typeStroke;
using talvik::testing::typeText;

void key(NotesApp& notes, std::uint8_t vk, std::uint32_t flags) {
    talvik::testing::keyInto(notes, vk, flags);
}

// The US layout table: the i-th character is typed on the i-th key, with Shift or without.
struct LayoutRow {
    std::string_view characters;
    std::string_view keys;
    bool shift;
};

constexpr LayoutRow kLayout[] = {
    {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
    {"0123456789", "0123456789", false},
    {")!@#$%^&*(", "0123456789", true},
    {";=,-./`[\\]'", "\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xDB\xDC\xDD\xDE", false},
    {":+<_>?~{|}\"", "\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xDB\xDC\xDD\xDE", true},
    // Every other byte is its own key, without Shift.
    {"\t\n\r \x00\x01\x1B\x1F\x7F\x80\xE9\xFF"sv, "\t\n\r \x00\x01\x1B\x1F\x7F\x80\xE9\xFF"sv,
     false},
};

TEST(NotesAppTest, EveryCharacterOfTheLayoutTableReadsBackAsItself) {
    for (const LayoutRow& row : kLayout) {
        ASSERT_EQ(row.characters.size(), row.keys.size());
        for (std::size_t i = 0; i < row.characters.size(); ++i) {
            const auto character = static_cast<std::uint8_t>(row.characters[i]);
            const KeyStroke stroke{static_cast<std::uint8_t>(row.keys[i]), row.shift};
            EXPECT_EQ(usLayoutKeyFor(character), stroke) << "character " << int{character};
            NotesApp notes;
            typeStroke(notes, stroke);
            EXPECT_EQ(notes.typedText(), std::string(1, static_cast<char>(character)))
                << "character " << int{character};
        }
    }
}

TEST(NotesAppTest, OnlyBytesWhoseKeyMeansSomethingElseReadBackDifferently) {
    for (int byte = 0; byte < 256; ++byte) {
        NotesApp notes;
        key(notes, 'Q', kDown);  // "q" first, to see what Backspace does
        typeStroke(notes, usLayoutKeyFor(static_cast<std::uint8_t>(byte)));
        std::string expected = "q" + std::string(1, static_cast<char>(byte));
        if (byte == 0x08) {
            expected = "";  // Backspace
        } else if (byte == 0x10) {
            expected = "q";  // Shift
        } else if (byte >= 0xBA && byte <= 0xC0) {
            expected = "q" + std::string(1, ";=,-./`"[byte - 0xBA]);
        } else if (byte >= 0xDB && byte <= 0xDE) {
            expected = "q" + std::string(1, "[\\]'"[byte - 0xDB]);
        }
        EXPECT_EQ(notes.typedText(), expected) << "byte " << byte;
    }
}

TEST(NotesAppTest, ShiftStaysHeldUntilItsKeyGoesUp) {
    NotesApp notes;
    key(notes, platform::kVkShift, kDown);
    key(notes, 'A', kDown);
    key(notes, 'A', kUp);
    key(notes, '2', kDown);
    key(notes, 0x0D, kDown);  // a key without a shifted character types the same
    key(notes, platform::kVkShift, kUp);
    key(notes, 'A', kDown);
    EXPECT_EQ(notes.typedText(), "A@\ra");
}

TEST(NotesAppTest, KeysThatTypeNothingLeaveTheTextAlone) {
    NotesApp notes;
    key(notes, kVkBackspace, kDown);  // on an empty note
    key(notes, 'A', kUp);             // an up without its down
    for (std::uint8_t vk : {0x25, 0x2E, 0x3A, 0x5B, 0x60, 0x70, 0x7E}) {
        key(notes, vk, kDown);  // arrows, Delete, numeric pad, function keys
    }
    EXPECT_EQ(notes.typedText(), "");
}

// A spill that keeps what it is given, as a scenario's file does.
class StringSpill final : public NotesSpill {
public:
    void append(std::string_view oldest) override { text += oldest; }
    void removeLast() override { text.pop_back(); }
    void clear() override { text.clear(); }
    std::string text;
};

TEST(NotesAppTest, PastItsBoundTheOldestQuarterLeavesForTheSpill) {
    NotesApp notes;
    StringSpill spill;
    notes.setSpill(&spill);
    notes.setKeptBytes(16);
    typeText(notes, "abcdefghijklmnop");
    EXPECT_EQ(notes.typedText(), "abcdefghijklmnop") << "within the bound";
    EXPECT_EQ(spill.text, "");
    typeText(notes, "q");
    EXPECT_EQ(spill.text, "abcde") << "down to three quarters of the bound";
    EXPECT_EQ(notes.typedText(), "fghijklmnopq");
    EXPECT_EQ(notes.length(), 17u);
    typeText(notes, "rstuvwxyz0123456789");
    EXPECT_EQ(spill.text + notes.typedText(), "abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_LE(notes.typedText().size(), 16u);
    EXPECT_EQ(notes.leftBytes(), spill.text.size());
}

TEST(NotesAppTest, BackspacePastWhatIsKeptTakesFromTheSpillOrTheCount) {
    for (const bool spilling : {true, false}) {
        NotesApp notes;
        StringSpill spill;
        notes.setSpill(spilling ? &spill : nullptr);
        notes.setKeptBytes(8);
        typeText(notes, "123456789");  // "123" leaves, "456789" is kept
        for (int i = 0; i < 6; ++i) {
            typeText(notes, "\b");
        }
        EXPECT_EQ(notes.typedText(), "");
        EXPECT_EQ(notes.length(), 3u);
        EXPECT_EQ(spill.text, spilling ? "123" : "");
        const std::uint64_t revision = notes.revision();
        typeText(notes, "\b\b\b\b");
        EXPECT_EQ(notes.length(), 0u) << "a Backspace on an empty note changes nothing";
        EXPECT_EQ(notes.revision(), revision + 3);
    }
}

TEST(NotesAppTest, ANewNoteEmptiesTheSpillToo) {
    NotesApp notes;
    StringSpill spill;
    notes.setSpill(&spill);
    notes.setKeptBytes(4);
    typeText(notes, "abcdefgh");
    notes.clear();
    typeText(notes, "xy");
    EXPECT_EQ(spill.text, "");
    EXPECT_EQ(notes.typedText(), "xy");
    EXPECT_EQ(notes.length(), 2u);
}

// What a reader that last looked before the edits must fetch again: every byte from the
// unchanged length on. "\b" is Backspace, "#" clears the note; the bound is 8 bytes.
TEST(NotesAppTest, UnchangedLengthIsWhereTheEditsSinceTheLastLookBegin) {
    struct Case {
        const char* before;
        const char* edits;
        std::uint64_t unchanged;
    };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "", 3},
        {"abc", "def", 3},
        {"abc", "\b", 2},
        {"abc", "\b\bxy", 1},
        {"abc", "d\b\b\b", 1},
        {"abc", "#", 0},
        {"abc", "#abc", 0},  // the same text, typed again: still to be fetched again
        {"123456789", "\b\b\b\b\b\b\bxy", 2},  // Backspace past what is kept
        {"", "123456789abc", 0},  // the oldest left memory, unchanged all the same
        {"ab", "\b\b\b", 0},
    };
    for (const Case& c : cases) {
        NotesApp notes;
        notes.setKeptBytes(8);
        typeText(notes, c.before);
        notes.takeUnchangedLength();
        talvik::testing::editNote(notes, c.edits);
        const std::string name = std::string(c.before) + " then " + c.edits;
        EXPECT_EQ(notes.takeUnchangedLength(), c.unchanged) << name;
        EXPECT_EQ(notes.takeUnchangedLength(), notes.length()) << name << ": nothing since";
    }
}

}  // namespace
}  // namespace sim::hw
