// The keystrokes of a scan: one key per data byte by the US layout, Shift around the characters
// that need it, every event silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/scanning/key_table.h"
#include "codewick/scanning/keystroke_output.h"
#include "sim/hw/keys/key_log.h"
#include "sim/hw/keys/notes_app.h"
#include "sim/hw/keys/us_key_layout.h"

namespace codewick::scanning {
namespace {

// Keeps each event as a key log line ("down 41 4") and hands it on to the notes application.
class RecordingKeyboard final : public platform::Keyboard {
public:
    // Each call adds one entry to both lists, so an index names the same event in `lines` and
    // `events`. The notes application gets the same event, which lets a test compare the raw keys
    // with the text they produce.
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override {
        const sim::hw::KeyEvent event{0, virtualKey, scanCode, flags, extraInfo};
        lines.push_back(sim::hw::KeyLog::line(event));
        events.push_back(event);
        notes.keyEvent(event);
    }
    std::vector<std::string> lines;
    std::vector<sim::hw::KeyEvent> events;
    sim::hw::NotesApp notes;
};

// A fresh keyboard for each call keeps held keys and earlier lines out of the result. The length
// comes from the string's size, so a zero byte is typed like any other.
std::vector<std::string> typeBytes(const std::string& bytes) {
    RecordingKeyboard keyboard;
    KeystrokeOutput output(keyboard);
    EXPECT_TRUE(output.TypeData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return keyboard.lines;
}

TEST(KeystrokeOutputTest, MixedCaseAndDigitGiveTheirExactEvents) {
    // 'a' needs key 41 alone, while 'B' is key 42 with Shift (10) pressed before it and released
    // after it, giving four events. The last number is the flags: 4 is silent, and 6 adds the
    // key-up bit 2.
    EXPECT_EQ(typeBytes("aB1"),
              (std::vector<std::string>{"down 41 4", "up 41 6", "down 10 4", "down 42 4", "up 42 6",
                                        "up 10 6", "down 31 4", "up 31 6"}));
}

TEST(KeystrokeOutputTest, ControlCharactersAndHighBytesTypeTheirOwnKeyWithoutShift) {
    struct Case {
        std::string byte;
        const char* down;
    };
    // The zero byte is built by count, since the literal "\0" would convert to an empty string and
    // type nothing.
    const Case cases[] = {
        {"\n", "down 0A 4"},   {"\r", "down 0D 4"},   {"\t", "down 09 4"},
        {" ", "down 20 4"},    {"\xE9", "down E9 4"}, {std::string(1, '\0'), "down 00 4"},
        {"\x7F", "down 7F 4"}, {"\x1B", "down 1B 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        const auto lines = typeBytes(c.byte);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.down);
        // From "down 0A 4", substr(4, 3) takes " 0A" with its leading space, so the expected line
        // is "up 0A 6".
        EXPECT_EQ(lines[1], "up" + std::string(c.down).substr(4, 3) + " 6");
    }
}

TEST(KeystrokeOutputTest, NothingToTypeInjectsNothingAndSucceeds) {
    RecordingKeyboard keyboard;
    KeystrokeOutput output(keyboard);
    EXPECT_TRUE(output.TypeData(nullptr, 0));
    EXPECT_TRUE(keyboard.events.empty());
}

TEST(KeystrokeOutputTest, EveryByteTakesTheKeyTheUsLayoutHasForIt) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const KeyStroke ours = keyFor(static_cast<std::uint8_t>(b));
        const sim::hw::KeyStroke layout = sim::hw::usLayoutKeyFor(static_cast<std::uint8_t>(b));
        EXPECT_EQ(ours.virtualKey, layout.virtualKey);
        EXPECT_EQ(ours.shift, layout.shift);
    }
}

TEST(KeystrokeOutputTest, PrintableTextReadsBackInTheNotesApplicationAndEveryEventIsSilent) {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c) {
        text += c;
    }
    text += "\r\t";
    RecordingKeyboard keyboard;
    KeystrokeOutput output(keyboard);
    output.TypeData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(keyboard.notes.typedText(), text);
    // A Shift left down after the last shifted character would alter keys typed later.
    EXPECT_FALSE(keyboard.notes.shiftHeld());
    for (const sim::hw::KeyEvent& event : keyboard.events) {
        EXPECT_EQ(event.flags, event.keyUp() ? 6u : 4u);
        EXPECT_EQ(event.scanCode, 0u);
        EXPECT_EQ(event.extraInfo, 0u);
    }
}

}  // namespace
}  // namespace codewick::scanning
