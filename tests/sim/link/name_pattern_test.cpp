// The wildcards of a file search.
#include "sim/link/name_pattern.h"

#include <gtest/gtest.h>

namespace sim::link {
namespace {

// Checks nameMatches against a table of names and patterns: case is ignored, a star stands for any
// run of characters, even an empty one, and a question mark for exactly one.
TEST(NamePatternTest, StarsAndQuestionMarksMatchAsASearchDoes) {
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {u"NFCNAND.bin", u"*", true},
        {u"NFCNAND.bin", u"*.*", true},
        {u"NFCNAND.bin", u"*.BIN", true},
        {u"NFCNAND.bin", u"nfc*", true},
        {u"NFCNAND.bin", u"*.txt", false},
        {u"pic.HEX", u"pic.???", true},
        {u"pic.HEX", u"pic.??", false},
        {u"QXUpdate.txt", u"QX*date*.txt", true},
        {u"aaab", u"*a*b", true},
        {u"aaac", u"*a*b", false},
        {u"", u"*", true},
        {u"", u"?", false},
        {u"a", u"", false},
        {u"exact", u"EXACT", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameMatches(c.name, c.pattern), c.matches)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << " ~ "
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    }
}

}  // namespace
}  // namespace sim::link
