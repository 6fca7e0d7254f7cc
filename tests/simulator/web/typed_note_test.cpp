// The typed events carry what changed in the handheld's note, not the note: a page that puts
// each change where it says rebuilds the note's kept text exactly, byte for byte, through
// typing, Backspace (past what is kept too), clearing and the note's own bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "sim/hw/keys/notes_app.h"
#include "simulator/web/typed_note.h"
#include "tests/sim/hw/keys/notes_typing.h"
#include "tests/simulator/web/page_note.h"

namespace {

using sim::hw::NotesApp;
using talvik::testing::PageNote;
using talvik::testing::editNote;

TEST(TypedNoteTest, AChangeCarriesWhatChangedSinceTheLastOne) {
    struct Case {
        const char* before;
        const char* edits;
        const char* change;
    };
    const Case cases[] = {
        {"", "abc", R"({"from":0,"text":"abc","left":0})"},
        {"abc", "def", R"({"from":3,"text":"def","left":0})"},
        {"abc", "", R"({"from":3,"text":"","left":0})"},
        {"abc", "\b\bX", R"({"from":1,"text":"X","left":0})"},
        {"abc", "#xy", R"({"from":0,"text":"xy","left":0})"},
        // A byte past ASCII is one character, U+00E9 here.
        {"a", "\xE9", "{\"from\":1,\"text\":\"\xC3\xA9\",\"left\":0}"},
        // Past the bound of 8 the oldest bytes leave; the change still starts where it began.
        {"1234567", "89", R"({"from":7,"text":"89","left":3})"},
        // Backspace past what is kept: the bytes before the kept text are gone, so all of it.
        {"123456789", "\b\b\b\b\b\b\bX", R"({"from":2,"text":"X","left":2})"},
    };
    for (const Case& c : cases) {
        NotesApp notes;
        notes.setKeptBytes(8);
        editNote(notes, c.before);
        simulator::web::typedChange(notes);
        editNote(notes, c.edits);
        EXPECT_EQ(simulator::web::typedChange(notes), c.change)
            << "\"" << c.before << "\" then \"" << c.edits << "\"";
    }
}

// Edits of every kind in a seeded order, looked at every few edits: the page's note is the
// kept text after every change, and the note whole puts right a page that holds anything.
TEST(TypedNoteTest, APageRebuildsTheNoteFromTheChangesAlone) {
    std::mt19937 random(7);
    NotesApp notes;
    notes.setKeptBytes(16);
    PageNote page;
    for (int look = 0; look < 2000; ++look) {
        for (int edits = static_cast<int>(random() % 6); edits > 0; --edits) {
            const unsigned roll = random() % 100;
            const char typed = roll < 25 ? '\b' : roll < 27 ? '#' : roll < 30 ? '\xF1' : 'a' + roll % 26;
            editNote(notes, std::string_view(&typed, 1));
        }
        ASSERT_TRUE(page.apply(simulator::web::typedChange(notes)));
        ASSERT_EQ(page.text, notes.typedText()) << "look " << look;
        ASSERT_EQ(page.start, notes.leftBytes()) << "look " << look;
    }
    for (const PageNote& stale : {PageNote{}, PageNote{0, "something else entirely"},
                                 PageNote{notes.length() + 50, "ahead"}}) {
        PageNote fresh = stale;
        ASSERT_TRUE(fresh.apply(simulator::web::typedWhole(notes)));
        EXPECT_EQ(fresh.text, notes.typedText());
    }
}

}  // namespace
