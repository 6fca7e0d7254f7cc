/*
 * Checks how path text becomes a list of components and how names are compared. A parse either
 * succeeds with cleaned components or gives an error and no components; the accepted result can
 * then be turned back into text or split into leaf and parent. Comparison is tested apart from
 * paths: it ignores case for ASCII letters only, and its sign gives the sort order.
 */
#include "sim/fs/fs_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/results.h"
#include "sim/fs/fs_name.h"

namespace sim::fs {
namespace {

using platform::kErrorBadPathname;
using platform::kErrorInvalidName;
using platform::kErrorSuccess;

// For a refused text, components is empty: the path starts empty and parse must not leave the
// parts it had already read.
struct ParseCase {
    const char* label;
    std::u16string text;
    std::uint32_t error;
    std::vector<std::u16string> components;
};

TEST(FsPathTest, ParsesOrRefusesEachForm) {
    // The leading backslash counts towards the limit, so the single component has kMaxLength - 1
    // units. One more "a" makes the text too long.
    const std::u16string longest = u"\\" + std::u16string(FsPath::kMaxLength - 1, u'a');
    const ParseCase cases[] = {
        {"rooted",
         u"\\Program Files\\Codewick\\LastUser.cfg",
         kErrorSuccess,
         {u"Program Files", u"Codewick", u"LastUser.cfg"}},
        {"slashes", u"/a/b.txt", kErrorSuccess, {u"a", u"b.txt"}},
        {"relative is from the root", u"a\\b", kErrorSuccess, {u"a", u"b"}},
        {"root", u"\\", kErrorSuccess, {}},
        {"empty is the root", u"", kErrorSuccess, {}},
        {"empty components collapse", u"\\\\a//\\b\\", kErrorSuccess, {u"a", u"b"}},
        {"dot dropped", u".\\a\\.\\b\\.", kErrorSuccess, {u"a", u"b"}},
        {"spaces and non-ASCII kept",
         u"\\ Ünï côde \\日本",
         kErrorSuccess,
         {u" Ünï côde ", u"日本"}},
        {"surrogate pair", u"\\\U0001F600", kErrorSuccess, {u"\U0001F600"}},
        {"longest", longest, kErrorSuccess, {longest.substr(1)}},
        {"too long", longest + u"a", kErrorBadPathname, {}},
        {"dot dot", u"\\a\\..\\b", kErrorBadPathname, {}},
        {"leading dot dot", u"..", kErrorBadPathname, {}},
        {"dot dot after collapse", u"a//..//", kErrorBadPathname, {}},
        {"colon", u"C:\\Windows", kErrorInvalidName, {}},
        {"less", u"\\a<b", kErrorInvalidName, {}},
        {"greater", u"\\a>b", kErrorInvalidName, {}},
        {"quote", u"\\a\"b", kErrorInvalidName, {}},
        {"bar", u"\\a|b", kErrorInvalidName, {}},
        {"question", u"\\a?b", kErrorInvalidName, {}},
        {"star", u"\\*.txt", kErrorInvalidName, {}},
        {"control", u"\\a\tb", kErrorInvalidName, {}},
        {"unit separator", u"\\a\x1F", kErrorInvalidName, {}},
        {"nul", std::u16string(u"\\a\0b", 4), kErrorInvalidName, {}},
        {"lone high surrogate", u"\\a\xD800", kErrorInvalidName, {}},
        {"lone low surrogate", u"\\\xDC00z", kErrorInvalidName, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        FsPath path;
        EXPECT_EQ(FsPath::parse(c.text, &path), c.error);
        EXPECT_EQ(path.components(), c.components);
    }
}

TEST(FsPathTest, RebuildsTextLeafAndParent) {
    FsPath path;
    // Doubled separators and "." vanish and "/" turns into a backslash, so text gives one normal
    // form and not what was typed.
    ASSERT_EQ(FsPath::parse(u"a//b\\./c.txt", &path), kErrorSuccess);
    EXPECT_EQ(path.text(), u"\\a\\b\\c.txt");
    EXPECT_EQ(path.leaf(), u"c.txt");
    EXPECT_EQ(path.parent().text(), u"\\a\\b");

    // A default-built path is the root. It is its own parent, so a walk upwards has to stop on
    // isRoot and not wait for the path to change.
    const FsPath root;
    EXPECT_TRUE(root.isRoot());
    EXPECT_EQ(root.text(), u"\\");
    EXPECT_TRUE(root.parent().isRoot());
    EXPECT_TRUE(root.leaf().empty());
}

TEST(FsNameTest, ComparesIgnoringAsciiCaseOnly) {
    EXPECT_TRUE(namesEqual(u"LastUser.CFG", u"lastuser.cfg"));
    EXPECT_FALSE(namesEqual(u"lastuser.cfg", u"lastuser.cf"));
    EXPECT_FALSE(namesEqual(u"é", u"É"));
    // Letters fold to upper case, so '_' (between the cases) sorts after every letter.
    EXPECT_LT(compareNames(u"aab", u"A_B"), 0);
    // The shorter name is a prefix of the longer once case is ignored, and a prefix sorts first.
    EXPECT_LT(compareNames(u"abc", u"ABCD"), 0);
    EXPECT_GT(compareNames(u"b", u"A"), 0);
}

}  // namespace
}  // namespace sim::fs
