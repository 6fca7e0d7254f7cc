// The resource scripts and the programs must mean the same thing by a style: every constant
// that talvik_rc.h and the platform headers both define has one value.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/windows.h"
// After the platform headers, so its macros rename nothing in them.
#include "talvik_rc.h"

// Needs both of the above.
#include "style_pairs.h"

namespace {

TEST(StyleConstantsTest, ScriptsAndProgramsGiveEverySharedStyleOneValue) {
    for (const StylePair& pair : kStylePairs) {
        EXPECT_EQ(pair.script, pair.platform) << pair.name;
    }
}

TEST(StyleConstantsTest, ThePairingFindsTheStylesThePagesUse) {
    // A pairing that matched nothing would pass the check above for nothing.
    for (std::string_view name : {"WS_CHILD", "BS_AUTOCHECKBOX", "CBS_DROPDOWNLIST", "ES_READONLY",
                                  "UDS_ARROWKEYS", "SS_RIGHT", "IDOK"}) {
        EXPECT_TRUE(std::any_of(std::begin(kStylePairs), std::end(kStylePairs),
                                [&](const StylePair& pair) { return pair.name == name; }))
            << name;
    }
}

}  // namespace
