// The operator drives the sample dialog as a person would, by control id, and refuses what a
// person could not do, saying why.
#include <algorithm>
#include <functional>

#include "sim/hw/keys/us_key_layout.h"
#include "tests/sim/ui/driver/operator_rig.h"

namespace sim::ui::testing {
namespace {

// Adds nothing to the rig. It gives these tests a suite name, while op, recorder and result come
// from the base.
class OperatorTest : public OperatorRig {};

// One visit from start to end: set several controls, let them act, confirm through the message
// box, then leave by Done. The order matters, because the box blocks the dialog while it is open
// and Done ends the program's modal call.
TEST_F(OperatorTest, DrivesTheSampleDialogFromClickToDone) {
    const platform::Hwnd dialog = openSample();
    ASSERT_EQ(op.window(dialog)->text, u"Barcode Setup");

    ASSERT_TRUE(op.click(IDC_CHECK).ok());
    ASSERT_TRUE(op.click(IDC_RADIO_AIM).ok());
    // Items count from 0, so 2 is the third one, "High".
    ASSERT_TRUE(op.choose(IDC_LIST, 2).ok());
    ASSERT_TRUE(op.arrow(IDC_UPDOWN, "up").ok());
    ASSERT_TRUE(op.tab(IDC_TABS, 2).ok());
    // Queued: nothing changes before the simulation runs.
    EXPECT_EQ(op.check(IDC_CHECK), 0);
    settle();
    EXPECT_TRUE(op.expectChecked(IDC_CHECK).ok());
    EXPECT_TRUE(op.expectChecked(IDC_RADIO_AIM).ok());
    // The two radio buttons form a group: choosing one must clear the other.
    EXPECT_TRUE(op.expectChecked(IDC_RADIO_SCAN, false).ok());
    EXPECT_EQ(op.selection(IDC_LIST), 2);
    EXPECT_EQ(op.text(IDC_LIST), u"High");
    EXPECT_EQ(op.selection(IDC_TABS), 2);
    // The controls told the dialog, as a finger would have them.
    EXPECT_EQ(recorder.commands(IDC_CHECK), (std::vector<std::uint16_t>{platform::kBnClicked}));
    EXPECT_EQ(recorder.commands(IDC_RADIO_AIM), (std::vector<std::uint16_t>{platform::kBnClicked}));
    const auto listCodes = recorder.commands(IDC_LIST);
    // Counts this one code instead of comparing the whole list, because a drop-down list may also
    // report opening and closing.
    EXPECT_EQ(std::count(listCodes.begin(), listCodes.end(), platform::kCbnSelChange), 1);
    const auto notes = recorder.of(platform::kWmNotify);
    const auto delta = std::find_if(notes.begin(), notes.end(),
                                    [](const Seen& s) { return s.code == platform::kUdnDeltaPos; });
    // Stops the test when no such notification was heard, since the next check reads through the
    // iterator.
    ASSERT_NE(delta, notes.end());
    EXPECT_EQ(delta->delta, -1);  // the default range runs 100 down to 0
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const Seen& s) { return s.code == platform::kTcnSelChange; }),
              1);

    // The dialog's handler for Apply opens the box and waits in it, so the status line is written
    // only after the answer below has been delivered.
    ASSERT_TRUE(op.click(IDC_APPLY).ok());
    settle();
    ASSERT_NE(op.openMessageBox(), nullptr);
    EXPECT_EQ(op.openMessageBox()->text, u"Apply the settings?");
    // The box in front disables the dialog behind it.
    EXPECT_EQ(op.click(IDC_CHECK).error(), "control 1003 is disabled");
    // The box was opened with Yes and No only. The refused answer leaves it open, so the next one
    // can still be given.
    EXPECT_EQ(op.answer("ok").error(), "the message box has no OK button");
    ASSERT_TRUE(op.answer("yes").ok());
    settle();
    EXPECT_EQ(op.openMessageBox(), nullptr);
    EXPECT_TRUE(op.expectText(IDC_STATUS, "Settings Updated.").ok());
    // The comparison is exact: the capital U and the full stop both count. Expected text may be
    // given as UTF-8, as above, or as UTF-16, as here.
    EXPECT_EQ(op.expectText(IDC_STATUS, u"Settings updated").error(),
              "control 1012 shows \"Settings Updated.\", not \"Settings updated\"");

    ASSERT_TRUE(op.done().ok());
    settle();
    // Done sends kIdOk, the rig's handler ends the dialog with it, and the program stores what the
    // modal call returned.
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_FALSE(op.window(dialog).has_value());
    EXPECT_EQ(op.done().error(), "the window in front has no Done or X button");
}

TEST_F(OperatorTest, RefusesWhatAPersonCouldNotDoAndSaysWhy) {
    openSample();
    // Opening the dialog already produced messages, some perhaps commands. The scan at the end
    // starts here and sees only what came later.
    const std::size_t before = recorder.seen.size();
    struct Case {
        std::function<OperatorResult(Operator&)> action;
        const char* error;
    };
    // Indexes run from 0, so with three items 3 is the first one past the end, and -1 lies before
    // the start. No box is open in either answer case: "yes" is refused for that, but "maybe" for
    // its name, so the name is checked first. The byte 0xFF never occurs in UTF-8.
    const Case cases[] = {
        {[](Operator& o) { return o.click(4242); }, "control 4242 not found"},
        {[](Operator& o) { return o.click(IDC_LEFT_TEXT); }, "control 1007 is hidden"},
        {[](Operator& o) { return o.click(IDC_TWO_LINES); }, "control 1002 is disabled"},
        {[](Operator& o) { return o.choose(IDC_CHECK, 0); },
         "control 1003 is not a drop-down list"},
        {[](Operator& o) { return o.choose(IDC_LIST, 3); },
         "control 1013 has no item 3 (it has 3)"},
        {[](Operator& o) { return o.tab(IDC_TABS, -1); }, "control 1015 has no tab -1 (it has 3)"},
        {[](Operator& o) { return o.tab(IDC_LIST, 0); }, "control 1013 is not a tab control"},
        {[](Operator& o) { return o.arrow(IDC_APPLY, Arrow::Up); },
         "control 1001 is not an up-down control"},
        {[](Operator& o) { return o.arrow(IDC_UPDOWN, "left"); }, "no arrow \"left\" (up or down)"},
        {[](Operator& o) { return o.answer("yes"); }, "no message box is open"},
        {[](Operator& o) { return o.answer("maybe"); },
         "no button \"maybe\" (ok, cancel, yes or no)"},
        {[](Operator& o) { return o.expectChecked(IDC_CHECK); }, "control 1003 is not checked"},
        {[](Operator& o) { return o.expectChecked(IDC_RIGHT_TEXT); },
         "control 1008 is not a check box or radio button"},
        {[](Operator& o) { return o.expectText(4242, "x"); }, "control 4242 not found"},
        {[](Operator& o) { return o.expectText(IDC_STATUS, "\xFF"); },
         "the expected text is not UTF-8"},
    };
    // All cases share one open dialog. That works because a refused action leaves it as it was.
    for (const Case& c : cases) {
        EXPECT_EQ(c.action(op).error(), c.error);
    }
    // Anything an action had queued despite its refusal would be delivered here, before the scan.
    settle();
    // Nothing reached the dialog: no command, no notification.
    for (std::size_t i = before; i < recorder.seen.size(); ++i) {
        EXPECT_NE(recorder.seen[i].message, platform::kWmCommand);
        EXPECT_NE(recorder.seen[i].message, platform::kWmNotify);
    }
    EXPECT_EQ(op.check(IDC_CHECK), 0);
}

// Acting on a control needs it shown and enabled, but reading does not. The hidden text and the
// disabled button therefore give their contents, and only an unknown id comes back empty.
TEST_F(OperatorTest, ReadsEveryControlEvenHiddenOrDisabled) {
    const platform::Hwnd dialog = openSample();
    const auto shown = op.window(dialog);

    const auto hidden = op.control(IDC_LEFT_TEXT);
    ASSERT_TRUE(hidden.has_value());
    EXPECT_EQ(hidden->text, u"Left");
    EXPECT_FALSE(op.visible(IDC_LEFT_TEXT));
    EXPECT_TRUE(op.visible(IDC_RIGHT_TEXT));
    EXPECT_FALSE(op.enabled(IDC_TWO_LINES));
    EXPECT_TRUE(op.enabled(IDC_APPLY));
    EXPECT_EQ(op.text(IDC_TWO_LINES), u"Power Down Barcode\nand Exit");
    EXPECT_EQ(op.items(IDC_TABS), (std::vector<std::u16string>{u"User", u"Test", u"General"}));
    EXPECT_EQ(op.items(IDC_LIST), (std::vector<std::u16string>{u"Low", u"Medium", u"High"}));
    // The list has three items and none is chosen yet. -1 keeps that apart from item 0.
    EXPECT_EQ(op.selection(IDC_LIST), -1);
    ASSERT_TRUE(op.font(IDC_APPLY).has_value());
    EXPECT_EQ(op.font(IDC_APPLY)->face, u"MS Sans Serif");
    // Apply sits at 5, 5 dialog units in the client area: 15, 15 pixels at 12 x 24 per 4 x 8.
    const platform::Rect apply = op.rect(IDC_APPLY);
    // Rectangles are in screen coordinates, so the client corner is subtracted first.
    EXPECT_EQ(apply.left - shown->client.left, 15);
    EXPECT_EQ(apply.top - shown->client.top, 15);
    // At 3 pixels per dialog unit both ways, 150 x 42 pixels are 50 x 14 units.
    EXPECT_EQ(apply.width(), 150);
    EXPECT_EQ(apply.height(), 42);

    EXPECT_FALSE(op.control(4242).has_value());
    EXPECT_EQ(op.expectChecked(4242, true).error(), "control 4242 not found");
    EXPECT_EQ(op.text(4242), u"");
    // -1 stands for no such control, as distinct from 0 for one that is not checked.
    EXPECT_EQ(op.check(4242), -1);
    EXPECT_FALSE(op.visible(4242));
}

// Two windows with a control 500 each, and in the window in front a hidden 600 before a shown
// one, as property sheet pages have.
TEST_F(OperatorTest, FindsControlsInTheWindowInFrontAndPrefersTheOneOnScreen) {
    std::vector<platform::DialogItem> back = {
        item(platform::kButtonClass, u"Back", 500, 0, 0, 0, 40, 14),
        item(platform::kButtonClass, u"Back only", 501, 0, 0, 20, 40, 14),
    };
    std::vector<platform::DialogItem> front = {
        item(platform::kButtonClass, u"Front", 500, 0, 0, 0, 40, 14),
        item(platform::kButtonClass, u"Hidden twin", 600, 0, 0, 20, 40, 14),
        item(platform::kButtonClass, u"Shown twin", 600, 0, 0, 40, 40, 14),
    };
    // item makes its controls visible, so the style is cleared by hand for index 1, the first of
    // the two controls numbered 600.
    front[1].style &= ~platform::kWsVisible;
    const platform::DialogTemplate backTemplate =
        dialogOf(back, platform::kWsPopup | platform::kWsVisible, 100, 100);
    const platform::DialogTemplate frontTemplate =
        dialogOf(front, platform::kWsPopup | platform::kWsVisible, 100, 60);
    // A fresh recorder, because the rig's own handler would set up the sample's controls, which
    // these dialogs lack.
    Recorder recorder2;
    start([&](platform::System& system) {
        recorder2.system = &system;
        auto& w = system.windows();
        w.createDialogIndirectParam({}, backTemplate, {},
                                    platform::onContext<&Recorder::dialogProc>, &recorder2, 0);
        // Created after the other dialog, so it ends up in front and its control 500 is the one to
        // be found.
        w.createDialogIndirectParam({}, frontTemplate, {},
                                    platform::onContext<&Recorder::dialogProc>, &recorder2, 0);
        return static_cast<std::uint32_t>(pump(w));
    });
    settle();
    EXPECT_EQ(op.text(500), u"Front");
    EXPECT_EQ(op.text(501), u"Back only");  // not in front, but on screen
    // The hidden twin comes first in the template, so a search that stopped at the first 600 would
    // give the wrong text.
    EXPECT_EQ(op.text(600), u"Shown twin");
    EXPECT_TRUE(op.click(600).ok());
}

TEST_F(OperatorTest, TypesThroughTheKeyboardWithShiftAroundShiftedCharacters) {
    // The typed text is read through this pointer, so a machine without notes has to stop the test
    // here.
    ASSERT_NE(sim.handheld().notes(), nullptr);
    // Unlike the clicks on controls, typing needs no settle: the text is there as soon as the call
    // returns.
    ASSERT_TRUE(op.type("Hi 5!").ok());
    EXPECT_EQ(sim.handheld().notes()->typedText(), "Hi 5!");
    const auto& events = sim.handheld().keyboardLog().events();
    // The checks below index the first four events. The five characters produce more, as "!" is
    // shifted too.
    ASSERT_GE(events.size(), 4u);
    // "H": Shift down, H down, H up, Shift up.
    EXPECT_EQ(events[0].virtualKey, platform::kVkShift);
    EXPECT_FALSE(events[0].keyUp());
    // The virtual key of a letter is its capital, shifted or not. What makes the H a capital is
    // the Shift held around it.
    EXPECT_EQ(events[1].virtualKey, 'H');
    EXPECT_TRUE(events[2].keyUp());
    EXPECT_EQ(events[3].virtualKey, platform::kVkShift);
    EXPECT_TRUE(events[3].keyUp());
    // Backspace takes away the last character, so "Hi 5!" becomes "Hi 5".
    ASSERT_TRUE(op.pressKey(hw::kVkBackspace).ok());
    EXPECT_EQ(sim.handheld().notes()->typedText(), "Hi 5");
}

}  // namespace
}  // namespace sim::ui::testing
