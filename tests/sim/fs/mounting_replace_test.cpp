// A replace through the mounting view: within one file system it moves the file, across a
// mount's edge it is refused, since no single step of either file system could do it.
#include <gtest/gtest.h>

#include <string>

#include "platform/results.h"
#include "sim/fs/memory_file_system.h"
#include "sim/fs/mounting_file_system.h"
#include "tests/sim/fs/fs_test_support.h"

namespace sim::fs {
namespace {

using namespace platform;
using test_support::fileText;

// The base holds "\a.tmp" and "\a.cfg"; the card, mounted as "\Storage Card", holds "\b.tmp";
// a read-only mount "\ROM" holds "\r.tmp".
struct MountedScene {
    MountedScene() {
        EXPECT_EQ(base.writeFile(u"\\a.tmp", "base new"), kErrorSuccess);
        EXPECT_EQ(base.writeFile(u"\\a.cfg", "base old"), kErrorSuccess);
        EXPECT_EQ(card.writeFile(u"\\b.tmp", "card new"), kErrorSuccess);
        EXPECT_EQ(rom.writeFile(u"\\r.tmp", "rom"), kErrorSuccess);
        view.mount(u"Storage Card", card, false);
        view.mount(u"ROM", rom, true);
    }

    MemoryFileSystem base;
    MemoryFileSystem card;
    MemoryFileSystem rom;
    MountingFileSystem view{base};
};

TEST(MountingReplaceTest, RefusedAcrossMountsAndOnTheirFolders) {
    struct Case {
        const char* label;
        std::u16string source;
        std::u16string destination;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"base to card", u"\\a.tmp", u"\\Storage Card\\a.cfg", kErrorNotSameDevice},
        {"card to base", u"\\storage card\\b.tmp", u"\\a.cfg", kErrorNotSameDevice},
        {"card to another mount", u"\\Storage Card\\b.tmp", u"\\ROM\\b.cfg", kErrorNotSameDevice},
        {"a mount's folder as source", u"\\Storage Card", u"\\x.cfg", kErrorAccessDenied},
        {"a mount's folder as destination", u"\\a.tmp", u"\\STORAGE CARD", kErrorAccessDenied},
        {"within a read-only mount", u"\\ROM\\r.tmp", u"\\ROM\\r.cfg", kErrorWriteProtect},
    };
    MountedScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(s.view.replace(c.source, c.destination), c.error);
    }
    EXPECT_EQ(fileText(s.base, u"\\a.tmp"), "base new");
    EXPECT_EQ(fileText(s.base, u"\\a.cfg"), "base old");
    EXPECT_EQ(fileText(s.card, u"\\b.tmp"), "card new");
    EXPECT_EQ(fileText(s.rom, u"\\r.tmp"), "rom");
    EXPECT_FALSE(s.card.exists(u"\\a.cfg"));
    EXPECT_FALSE(s.rom.exists(u"\\r.cfg"));
}

TEST(MountingReplaceTest, WithinOneFileSystemTheFileMoves) {
    MountedScene s;
    ASSERT_EQ(s.view.replace(u"\\Storage Card\\b.tmp", u"\\STORAGE CARD\\b.cfg"), kErrorSuccess);
    EXPECT_EQ(fileText(s.card, u"\\b.cfg"), "card new");
    EXPECT_FALSE(s.card.exists(u"\\b.tmp"));

    ASSERT_EQ(s.view.replace(u"\\a.tmp", u"\\a.cfg"), kErrorSuccess);
    EXPECT_EQ(fileText(s.base, u"\\a.cfg"), "base new");
    EXPECT_FALSE(s.base.exists(u"\\a.tmp"));
}

}  // namespace
}  // namespace sim::fs
