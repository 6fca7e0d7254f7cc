// What the lock screen shows: the background shifted by the screen's shape, the caption and the
// frame at the layout's places, and one cell per status step, compared pixel by pixel with the
// art; the window that carries it; and the bitmaps, which do not pile up from poll to poll.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "contracts/update_screen_layout.h"
#include "lock/resources/lock_art.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "sim/ui/display.h"
#include "sim/ui/driver/window_inspector.h"
#include "tests/lock/lock_rig.h"

namespace lock::testing {
namespace {

using IndexFormula = std::uint8_t (*)(int x, int y);

void paint(sim::ui::gdi::Surface& screen, int left, int top, int width, int height,
           IndexFormula index) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = left + x;
            const int sy = top + y;
            if (sx >= 0 && sy >= 0 && sx < screen.width() && sy < screen.height()) {
                screen.setPixel(sx, sy, art::paletteColour(index(x, y)));
            }
        }
    }
}

// The screen as it should be with `cells` cells and the background's (offX, offY) at the
// screen's corner.
sim::ui::gdi::Surface expectedScreen(int width, int height, int offX, int offY, int cells) {
    sim::ui::gdi::Surface screen(width, height);
    paint(screen, -offX, -offY, art::kBackgroundSide, art::kBackgroundSide, &art::backgroundIndex);
    const auto& l = contracts::kUpdateScreenLayout;
    paint(screen, l.captionX - offX, l.captionY - offY, art::kCaptionWidth, art::kCaptionHeight,
          &art::captionIndex);
    paint(screen, l.frameX - offX, l.frameY - offY, art::kFrameWidth, art::kFrameHeight,
          &art::frameIndex);
    for (int i = 0; i < cells; ++i) {
        paint(screen, l.stepX + i * l.stepPitch - offX, l.stepY - offY, art::kCellSide,
              art::kCellSide, &art::cellIndex);
    }
    return screen;
}

// Pixels that differ, and the first of them, so a failure says where to look.
std::string differences(const sim::ui::gdi::Surface& actual,
                        const sim::ui::gdi::Surface& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                if (count++ == 0) {
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

struct CellCase {
    std::optional<std::uint32_t> status;  // nothing: no value written yet
    int cells;
};

TEST(LockDrawing, EachStatusShowsOneCellMoreUpToTheStepCount) {
    const CellCase cases[] = {
        {std::nullopt, 1},
        {0, 1},
        {1, 2},
        {10, 11},
        {11, 12},
        {12, 12},
        {499, 12},
        // A value that wraps when one is added shows no cell, not every cell.
        {0xFFFFFFFFu, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.status ? std::to_string(*c.status) : "missing");
        LockRig rig;
        if (c.status) {
            rig.setStatus(*c.status);
        }
        rig.start();
        rig.runUntilMs(1);
        const auto* surface = rig.lockSurface();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(differences(*surface, expectedScreen(480, 640, 80, 0, c.cells)), "");
    }
}

struct ShapeCase {
    const char* name;
    int width;
    int height;
    int offX;
    int offY;
};

TEST(LockDrawing, BackgroundIsShiftedByTheScreensShape) {
    const ShapeCase cases[] = {
        {"portrait", 480, 640, 80, 0},
        {"landscape", 640, 480, 0, 80},
        {"square", 480, 480, 0, 80},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LockRig rig;
        const std::string name = c.name;
        if (name == "landscape") {
            ASSERT_TRUE(rig.handheld().windows().rotate(platform::kDmdo90));
        } else if (name == "square") {
            sim::ui::DisplayProfile square = sim::ui::handheldDisplayProfile();
            square.height = square.width;
            rig.handheld().windows().display() = sim::ui::Display(square);
        }
        rig.setStatus(2);
        rig.start();
        rig.runUntilMs(1);
        const auto* surface = rig.lockSurface();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(differences(*surface, expectedScreen(c.width, c.height, c.offX, c.offY, 3)), "");
        rig.saveScreen(std::string("lock_") + c.name);
    }
}

TEST(LockDrawing, CellsFollowTheStatusFromPollToPoll) {
    LockRig rig;
    rig.setStatus(0);
    rig.start();
    rig.runUntilMs(1000);
    EXPECT_EQ(differences(*rig.lockSurface(), expectedScreen(480, 640, 80, 0, 1)), "");
    rig.setStatus(5);
    rig.runUntilMs(2999);
    EXPECT_EQ(differences(*rig.lockSurface(), expectedScreen(480, 640, 80, 0, 1)), "");
    rig.runUntilMs(3000);
    EXPECT_EQ(differences(*rig.lockSurface(), expectedScreen(480, 640, 80, 0, 6)), "");
    rig.saveScreen("lock_six_cells");
}

TEST(LockDrawing, WindowCoversTheWholeScreenWithoutTaskBar) {
    LockRig rig;
    rig.start();
    rig.runUntilMs(1);
    sim::ui::WindowInspector inspector(rig.handheld().windows());
    const auto state = inspector.state(rig.lockWindow());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->className, platform::kStaticClass);
    EXPECT_EQ(state->text, u"");
    EXPECT_TRUE(state->onScreen);
    EXPECT_EQ(state->parent, platform::kNullHwnd);
    EXPECT_EQ(state->rect, (platform::Rect{0, 0, 480, 640}));
    EXPECT_EQ(state->fullScreenState, 0x2Au);
    EXPECT_FALSE(inspector.taskBarVisible());
}

TEST(LockDrawing, BitmapsDoNotPileUpAndAreAllGivenBack) {
    LockRig rig;
    rig.start();
    auto& objects = *rig.handheld().windows().gdi();
    const std::uint32_t id = rig.process().id();
    // Background, caption and frame stay loaded while the lock runs; each round's cell goes.
    rig.runUntilMs(1);
    EXPECT_EQ(objects.liveBitmaps(id), 3u);
    rig.runUntilMs(30'001);
    EXPECT_EQ(objects.liveBitmaps(id), 3u);
    rig.setStatus(1000);
    rig.runUntilMs(33'001);
    ASSERT_FALSE(rig.ended());
    EXPECT_EQ(objects.liveBitmaps(id), 0u);
    EXPECT_EQ(objects.liveDcs(id), 0u);
}

}  // namespace
}  // namespace lock::testing
