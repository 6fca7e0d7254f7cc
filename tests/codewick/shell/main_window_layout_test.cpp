// The main window's landscape arithmetic on the template's portrait rectangles of the handheld
// (3 pixels a dialog unit each way), for both widths the handheld turns to.
#include <gtest/gtest.h>

#include "codewick/shell/main_window_layout.h"

namespace codewick::shell {
namespace {

// The template's rectangles in pixels, relative to the window's top.
MainLayoutTable portraitTable() {
    MainLayoutTable table;
    table.window = {0, 0, 480, 600};
    const platform::Rect units[] = {{33, 9, 133, 29},    {30, 42, 50, 62},   {53, 42, 153, 52},
                                    {53, 52, 153, 60},   {30, 79, 130, 104}, {30, 117, 130, 142},
                                    {0, 158, 70, 164},   {71, 158, 160, 164}};
    for (std::size_t i = 0; i < table.controls.size(); ++i) {
        const platform::Rect& u = units[i];
        table.controls[i] = {u.left * 3, u.top * 3, u.right * 3, u.bottom * 3};
    }
    return table;
}

TEST(MainWindowLayoutTest, LandscapeCentresTheUpperControlsAndSetsTheButtonsSideBySide) {
    // Button width 300: dx = (640 - 300) / 2 - 90 = 80, gap = (640 - 600) / 3 = 13; the
    // firmware row rises by (351 - 237) + 40 = 154.
    const auto at = MainWindowLayout::landscapePositions(portraitTable(), 640);
    const platform::Point expected[] = {{179, 17}, {170, 106}, {239, 106}, {239, 136},
                                        {13, 207}, {326, 207}, {80, 320},  {293, 320}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(kMainControls[i]);
        EXPECT_EQ(at[i], expected[i]);
    }
}

TEST(MainWindowLayoutTest, DivisionsTruncateTowardZero) {
    // A screen narrower than two buttons: the gap is negative and truncates toward zero.
    const auto at = MainWindowLayout::landscapePositions(portraitTable(), 595);
    // dx = (595 - 300) / 2 - 90 = 57; gap = (595 - 600) / 3 = -1 (not -2).
    EXPECT_EQ(at[4], (platform::Point{-1, 207}));
    EXPECT_EQ(at[5], (platform::Point{298, 207}));
    EXPECT_EQ(at[0], (platform::Point{156, 17}));
}

}  // namespace
}  // namespace codewick::shell
