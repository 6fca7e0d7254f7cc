// The shell's shortcut files: what makeShortcut writes parses back to its target, and bytes that
// are no shortcut give nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sim/machines/shortcut_file.h"

namespace sim::machines {
namespace {

std::optional<std::u16string> parseText(std::string_view text) {
    return parseShortcut(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(ShortcutFileTest, WritesTheCountTheHashAndTheQuotedTarget) {
    EXPECT_EQ(makeShortcut(u"\\Program Files\\Codewick\\Codewick.exe"),
              "38#\"\\Program Files\\Codewick\\Codewick.exe\"");
    // The count is of characters, not of bytes.
    EXPECT_EQ(makeShortcut(u"\\Windows\\\u00C4.exe"), "16#\"\\Windows\\\xC3\x84.exe\"");
    EXPECT_EQ(parseText(makeShortcut(u"\\Windows\\\u00C4.exe")), u"\\Windows\\\u00C4.exe");
}

TEST(ShortcutFileTest, ReadsTargetsAndRefusesWhatIsNoShortcut) {
    struct Case {
        std::string_view bytes;
        std::optional<std::u16string> target;
    };
    const Case cases[] = {
        {"38#\"\\Program Files\\Codewick\\Codewick.exe\"", u"\\Program Files\\Codewick\\Codewick.exe"},
        {"24#\"\\Windows\\Pressling.exe\"\r\n", u"\\Windows\\Pressling.exe"},
        // Unquoted, and quoted with arguments after it.
        {"22#\\Windows\\Pressling.exe", u"\\Windows\\Pressling.exe"},
        {"27#\"\\Windows\\Pressling.exe\" -x", u"\\Windows\\Pressling.exe"},
        {"", std::nullopt},
        {"#\"\\a.exe\"", std::nullopt},
        {"x9#\"\\a.exe\"", std::nullopt},
        {"7#\"\\a.exe\"", std::nullopt},  // the count is one short
        {"2#\"\"", std::nullopt},
        {"7#\"\\a.exe", std::nullopt},  // the quote is not closed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseText(c.bytes), c.target) << c.bytes;
    }
}

}  // namespace
}  // namespace sim::machines
