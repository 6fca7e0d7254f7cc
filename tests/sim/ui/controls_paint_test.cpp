// Controls paint themselves into their top-level window's pixels as the platform's do: a check
// box's mark, a group box's title where its style puts it, a static's text in the colours its
// parent gives (white on a hollow brush over the parent's own picture), a drop-down list closed
// at one item's height and opened over what lies beneath, a tab strip's scroll arrows; a change
// repaints only what it touched, and nothing is painted while nothing changes; a static moved
// without a redraw paints where its dialog paints over it; the frames a page is sent learn of
// every new picture of the screen, whoever asked for it first.
#include <algorithm>

#include "sim/ui/controls/combo_box_control.h"
#include "sim/ui/driver/screen_image.h"
#include "sim/ui/gdi/gdi_service.h"
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using platform::kClassAtomButton;
using platform::kClassAtomComboBox;
using platform::kClassAtomStatic;

// Where ink of a colour (or any colour but the background) lies in an area of a picture.
struct Ink {
    int pixels = 0;
    platform::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

Ink inkIn(const gdi::Surface& s, const platform::Rect& area, std::uint32_t background) {
    Ink ink;
    for (int y = std::max(0, area.top); y < std::min(s.height(), area.bottom); ++y) {
        for (int x = std::max(0, area.left); x < std::min(s.width(), area.right); ++x) {
            if (s.pixel(x, y) != background) {
                ++ink.pixels;
                ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                           std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
            }
        }
    }
    return ink;
}

class ControlsPaintTest : public UiFixture {
protected:
    platform::Hwnd open(const std::vector<platform::DialogItem>& items, Recorder& recorder,
                        std::int16_t cx = 160, std::int16_t cy = 160) {
        template_ = dialogOf(items, platform::kWsPopup | platform::kWsVisible, cx, cy);
        platform::Hwnd dialog;
        start([&](platform::System& system) {
            recorder.system = &system;
            dialog = system.windows().createDialogIndirectParam(
                {}, template_, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
            return static_cast<std::uint32_t>(pump(system.windows()));
        });
        sim.runUntilIdle(kernel::seconds(5));
        return dialog;
    }
    platform::Hwnd control(platform::Hwnd dialog, std::uint32_t id) {
        return inspect().findControl(dialog, id);
    }
    // The control's rectangle in its top-level window's pixels.
    platform::Rect inPixels(platform::Hwnd dialog, std::uint32_t id) {
        const auto c = inspect().state(control(dialog, id));
        const auto d = inspect().state(dialog);
        return {c->rect.left - d->client.left, c->rect.top - d->client.top,
                c->rect.right - d->client.left, c->rect.bottom - d->client.top};
    }
    const gdi::Surface& pixels(platform::Hwnd dialog) {
        return *station(sim.handheld()).surfaceOf(dialog);
    }
    void tapAt(std::int32_t x, std::int32_t y) {
        act().tapAt(x, y);
        sim.runUntilIdle(kernel::seconds(5));
    }

    platform::DialogTemplate template_;
};

TEST_F(ControlsPaintTest, ACheckBoxShowsItsMarkBesideItsText) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomButton, u"Good Read", 1213, platform::kBsAutoCheckBox, 16, 10, 80, 12),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    const platform::Rect box = inPixels(dialog, 1213);
    const std::int32_t side = kHandheldTheme.checkBox;
    const platform::Rect mark{box.left, box.top, box.left + side, box.bottom};
    const platform::Rect text{box.left + side, box.top, box.right, box.bottom};
    const Ink emptyMark = inkIn(pixels(dialog), mark, 0xFFFFFF);
    const Ink words = inkIn(pixels(dialog), text, 0xFFFFFF);
    EXPECT_GT(words.pixels, 100);  // "Good Read"
    ASSERT_EQ(act().click(control(dialog, 1213)), ActionResult::Done);
    sim.runUntilIdle(kernel::seconds(5));
    const Ink checkedMark = inkIn(pixels(dialog), mark, 0xFFFFFF);
    EXPECT_GT(checkedMark.pixels, emptyMark.pixels + 20);  // the tick
    EXPECT_EQ(inkIn(pixels(dialog), text, 0xFFFFFF).pixels, words.pixels);
}

TEST_F(ControlsPaintTest, GroupBoxTitlesStandWhereTheStyleSays) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomButton, u"Beep On:", 1, platform::kBsGroupBox, 4, 4, 150, 40),
        item(kClassAtomButton, u"Beep On:", 2, platform::kBsGroupBox | platform::kBsCenter, 4, 50,
             150, 40),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    // The title's upper half, above the frame's line (which runs through its middle).
    const std::int32_t above = 24 / 2 - kHandheldTheme.line;
    const platform::Rect left = inPixels(dialog, 1);
    const platform::Rect centred = inPixels(dialog, 2);
    const Ink a = inkIn(pixels(dialog), {left.left + 4, left.top, left.right - 4, left.top + above},
                        0xFFFFFF);
    const Ink b =
        inkIn(pixels(dialog),
              {centred.left + 4, centred.top, centred.right - 4, centred.top + above}, 0xFFFFFF);
    ASSERT_GT(a.pixels, 50);
    ASSERT_EQ(b.pixels, a.pixels);                                      // the same title
    EXPECT_NEAR(a.box.left - left.left, kHandheldTheme.groupInset, 2);  // the B's bearing
    const std::int32_t middle = (centred.left + centred.right) / 2;
    EXPECT_LE(std::abs((b.box.left + b.box.right) / 2 - middle), 2);
}

// A parent that answers the statics' colour message with the hollow brush and white text, as
// the installer's dialog does over its picture: the static leaves the picture beneath and
// draws its text white on it.
TEST_F(ControlsPaintTest, AStaticOnAHollowBrushLeavesWhatLiesBeneath) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"Install", 1000, platform::kSsCenter, 10, 10, 100, 20),
    };
    Recorder recorder;
    platform::Hbrush hollow;
    recorder.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam w,
                           platform::LParam) -> std::optional<platform::LResult> {
        platform::Gdi& gdi = recorder.system->gdi();
        if (m == platform::kWmEraseBkgnd) {
            platform::Rect all;
            recorder.system->windows().getClientRect(h, &all);
            const platform::Hbrush blue = gdi.createSolidBrush(platform::rgb(0, 0, 128));
            gdi.fillRect(platform::Hdc{static_cast<std::uint32_t>(w)}, all, blue);
            gdi.deleteObject(blue);
            return 1;
        }
        if (m == platform::kWmCtlColorStatic) {
            const platform::Hdc dc{static_cast<std::uint32_t>(w)};
            gdi.setBkMode(dc, platform::kTransparent);
            gdi.setTextColor(dc, platform::rgb(255, 255, 255));
            hollow = gdi.getStockBrush(platform::kHollowBrush);
            return static_cast<platform::LResult>(hollow.value);
        }
        return std::nullopt;
    };
    const platform::Hwnd dialog = open(items, recorder);
    const platform::Rect r = inPixels(dialog, 1000);
    const gdi::Surface& s = pixels(dialog);
    int blue = 0, white = 0, other = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = s.pixel(x, y);
            (p == 0x000080 ? blue : p == 0xFFFFFF ? white : other) += 1;
        }
    }
    EXPECT_GT(blue, white);  // the picture beneath shows
    EXPECT_GT(white, 30);    // the text, white
    EXPECT_GT(other, 0);     // its edges, white mixed with the blue
}

// The list's template height is its open height: the box is one item high, and a tap opens the
// list over the control beneath it; a tap on an item chooses it, a tap elsewhere closes it.
TEST_F(ControlsPaintTest, ADropDownListOpensOverWhatLiesBeneath) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomComboBox, u"", 1405, platform::kCbsDropDownList | platform::kWsVScroll, 10,
             10, 60, 80),
        item(kClassAtomButton, u"Help", 1408, platform::kBsPushButton, 10, 30, 60, 14),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    // Items, added by the program as the page adds them.
    start([&](platform::System& system) {
        for (const char16_t* text : {u"1", u"2", u"3", u"4", u"5"}) {
            system.windows().sendMessage(control(dialog, 1405), platform::kCbAddString, 0,
                                         reinterpret_cast<platform::LParam>(text));
        }
        system.windows().sendMessage(control(dialog, 1405), platform::kCbSetCurSel, 0, 0);
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(5));
    const auto box = inspect().state(control(dialog, 1405));
    const std::int32_t item = 24 + kHandheldTheme.listItemPad;
    EXPECT_EQ(box->rect.height(), item + 2 * kHandheldTheme.line + 4);

    const platform::Rect help = inspect().state(control(dialog, 1408))->rect;
    const gdi::Surface closed = ScreenImage(station(sim.handheld())).compose();
    tapAt((box->rect.left + box->rect.right) / 2, (box->rect.top + box->rect.bottom) / 2);
    EXPECT_EQ(recorder.commands(1405),
              (std::vector<std::uint16_t>{platform::kCbnSetFocus, platform::kCbnDropDown}));
    const gdi::Surface open = ScreenImage(station(sim.handheld())).compose();
    // The list covers the Help button's left part on the screen.
    int changed = 0;
    for (int y = help.top; y < help.bottom; ++y) {
        for (int x = help.left; x < help.left + 20; ++x) {
            changed += open.pixel(x, y) != closed.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 100);

    // The third item, a tap on it: chosen, reported, closed.
    const platform::Rect list = dynamic_cast<ComboBoxControl&>(
                                    *station(sim.handheld()).windows().find(box->handle)->control)
                                    .listRect(station(sim.handheld()),
                                              *station(sim.handheld()).windows().find(box->handle));
    tapAt(list.left + 10, list.top + kHandheldTheme.line + 2 * item + item / 2);
    EXPECT_EQ(inspect().state(box->handle)->control.selection, 2);
    EXPECT_EQ(recorder.commands(1405),
              (std::vector<std::uint16_t>{platform::kCbnSetFocus, platform::kCbnDropDown,
                                          platform::kCbnSelChange, platform::kCbnSelEndOk,
                                          platform::kCbnCloseUp}));
    EXPECT_EQ(ScreenImage(station(sim.handheld())).compose().pixel(help.left + 5, help.top + 5),
              closed.pixel(help.left + 5, help.top + 5));

    // Opened again and a tap beside it: closed, nothing chosen.
    tapAt((box->rect.left + box->rect.right) / 2, (box->rect.top + box->rect.bottom) / 2);
    tapAt(box->rect.right + 40, box->rect.top);
    EXPECT_EQ(inspect().state(box->handle)->control.selection, 2);
    const auto codes = recorder.commands(1405);
    EXPECT_EQ(std::vector<std::uint16_t>(codes.end() - 3, codes.end()),
              (std::vector<std::uint16_t>{platform::kCbnDropDown, platform::kCbnSelEndCancel,
                                          platform::kCbnCloseUp}));
}

// Tabs wider than the control scroll with two arrows at the row's end; choosing a tab scrolls
// it into view.
TEST_F(ControlsPaintTest, TabsPastTheEdgeScrollIntoView) {
    const std::vector<platform::DialogItem> items = {
        item(platform::NameOrId(u"SysTabControl32"), u"", 1101, 0, 0, 0, 160, 146),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    start([&](platform::System& system) {
        const char16_t* titles[] = {u"User",        u"Test",          u"General",
                                    u"Data Format", u"1D Code Types", u"Profiles"};
        for (int i = 0; i < 6; ++i) {
            platform::TcItem t;
            t.mask = platform::kTcifText;
            t.pszText = const_cast<char16_t*>(titles[i]);
            system.windows().sendMessage(control(dialog, 1101), platform::kTcmInsertItem,
                                         static_cast<platform::WParam>(i),
                                         reinterpret_cast<platform::LParam>(&t));
        }
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(5));
    const platform::Hwnd tabs = control(dialog, 1101);
    EXPECT_EQ(inspect().state(tabs)->control.itemRects[0].left, 0);
    ASSERT_EQ(act().chooseTab(tabs, 5), ActionResult::Done);
    sim.runUntilIdle(kernel::seconds(5));
    const auto rects = inspect().state(tabs)->control.itemRects;
    const std::int32_t width =
        inspect().state(tabs)->client.right - inspect().state(tabs)->client.left;
    EXPECT_LT(rects[0].left, 0);  // the first tabs scrolled out
    EXPECT_LE(rects[5].right, width - 2 * kHandheldTheme.scrollBar);
}

// A change repaints what it touched and no more: a static's new text changes pixels only within
// the static, and the dialog is not painted again. Nothing is painted while nothing changes.
TEST_F(ControlsPaintTest, AChangeRepaintsOnlyWhatItTouched) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"Scan Time", 1, platform::kSsLeft, 10, 10, 80, 10),
        item(kClassAtomStatic, u"Consecutive Read Level", 2, platform::kSsLeft, 10, 40, 140, 10),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    const std::uint64_t changes = station(sim.handheld()).painting().changes();
    sim.runFor(kernel::seconds(10));
    EXPECT_EQ(station(sim.handheld()).painting().changes(), changes);

    const gdi::Surface before = pixels(dialog);
    const std::size_t dialogPaints = recorder.of(platform::kWmPaint).size();
    start([&](platform::System& system) {
        system.windows().setWindowText(control(dialog, 1), u"Brightness");
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(5));
    const platform::Rect first = inPixels(dialog, 1);
    const gdi::Surface& after = pixels(dialog);
    int inside = 0, outside = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) {
                const bool in =
                    x >= first.left && x < first.right && y >= first.top && y < first.bottom;
                (in ? inside : outside) += 1;
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(recorder.of(platform::kWmPaint).size(), dialogPaints);
}

// A static that lies below its dialog's client area, brought into it by moveWindow without a
// redraw, paints its text where the dialog paints over it: whether the dialog was invalidated
// before the move (a rotation's repaint, then a layout for the new shape) or is resized after it.
TEST_F(ControlsPaintTest, AStaticMovedWithoutARedrawPaintsWhereItsDialogPaints) {
    struct Case {
        const char* name;
        bool invalidateFirst;
    };
    for (const Case& c : {Case{"invalidated, then moved", true},
                          Case{"moved, then the dialog resized", false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<platform::DialogItem> items = {
            item(kClassAtomStatic, u"TVK-SE 07.12 R3", 1055, platform::kSsLeft, 10, 120, 120, 10),
        };
        Recorder recorder;
        const platform::Hwnd dialog = open(items, recorder, 160, 80);
        const platform::Hwnd firmware = control(dialog, 1055);
        const auto d = inspect().state(dialog);
        const std::int32_t height = d->client.bottom - d->client.top;
        const platform::Rect was = inPixels(dialog, 1055);
        ASSERT_GE(was.top, height);  // out of sight
        recorder.handler = [&](platform::Hwnd, std::uint32_t m, platform::WParam,
                               platform::LParam) -> std::optional<platform::LResult> {
            if (m != platform::kWmApp) {
                return std::nullopt;
            }
            platform::Windows& w = recorder.system->windows();
            if (c.invalidateFirst) {
                w.invalidateRect(dialog, nullptr, true);
                w.moveWindow(firmware, was.left, height / 2, was.width(), was.height(), false);
            } else {
                w.moveWindow(firmware, was.left, height + 10, was.width(), was.height(), false);
                w.setWindowPos(dialog, {}, 0, 0, d->rect.right - d->rect.left,
                               d->rect.bottom - d->rect.top + 2 * was.height() + 10,
                               platform::kSwpNoMove | platform::kSwpNoZOrder |
                                   platform::kSwpNoActivate);
            }
            return 1;
        };
        start([&](platform::System& system) {
            system.windows().postMessage(dialog, platform::kWmApp, 0, 0);
            return 0u;
        });
        sim.runUntilIdle(kernel::seconds(5));
        const platform::Rect now = inPixels(dialog, 1055);
        ASSERT_NE(now, was);
        EXPECT_GT(inkIn(pixels(dialog), now, 0xFFFFFF).pixels, 50);
    }
}

// A picture of the screen made for someone else (a saved screen, the screen's PNG) before the
// page's frames looked still becomes the frames' next version, with the area that changed; once
// taken, it is not taken again.
TEST_F(ControlsPaintTest, AScreenComposedForAnotherReaderStillReachesTheFrames) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"Scan Time", 1, platform::kSsLeft, 10, 10, 80, 10),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder);
    ScreenComposer& composer = station(sim.handheld()).composer();
    ASSERT_TRUE(composer.takeFrame().has_value());
    const std::uint64_t shown = composer.frames().version();
    EXPECT_FALSE(composer.takeFrame().has_value());

    start([&](platform::System& system) {
        system.windows().setWindowText(control(dialog, 1), u"Brightness");
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(5));
    (void)composer.screen();  // another reader composes the changed screen first
    const std::optional<platform::Rect> area = composer.takeFrame();
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(composer.frames().version(), shown + 1);
    const auto d = inspect().state(dialog);
    const platform::Rect box = inPixels(dialog, 1);
    EXPECT_GE(area->left, d->client.left + box.left);
    EXPECT_LE(area->right, d->client.left + box.right);
    EXPECT_FALSE(composer.frames().since(shown).whole);
    EXPECT_FALSE(composer.takeFrame().has_value());
}

}  // namespace
}  // namespace sim::ui::testing
