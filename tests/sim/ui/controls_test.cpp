// Controls report to their parent as the platform's do: auto radio groups, check boxes, the
// up-down control's default range and the sign of its proposed change, one tab change report per
// change, window-position changes on showing and hiding, combo box choices.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using platform::kClassAtomButton;
using platform::kClassAtomComboBox;

// Each test opens a dialog inside the simulated program, acts on it from outside, and lets the
// simulation settle before reading either the Recorder (what the parent was told) or inspect()
// (what the control now holds).
class ControlsTest : public UiFixture {
protected:
    // Runs a modeless dialog of `items` with a recording procedure, on the handheld; returns it.
    platform::Hwnd open(
        const std::vector<platform::DialogItem>& items, Recorder& recorder,
        const std::function<void(platform::System&, platform::Hwnd)>& setUp = nullptr) {
        // Kept in the fixture rather than in a local, because the program's code reads it through
        // this; a second open() in the same test overwrites it.
        template_ = dialogOf(items, platform::kWsPopup | platform::kWsVisible, 160, 160);
        platform::Hwnd dialog;
        // setUp is copied into the program's code, while dialog and recorder are captured by
        // reference. The program may therefore use open()'s own locals only before it starts
        // pumping, since open() returns while the loop is still running.
        start([&, setUp](platform::System& system) {
            recorder.system = &system;
            dialog = system.windows().createDialogIndirectParam(
                {}, template_, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
            // Runs after the controls exist and before the message loop starts, so a test can fill
            // them and store results that are ready when open() returns. The recorder is already
            // attached, so reports caused here are recorded too.
            if (setUp) {
                setUp(system, dialog);
            }
            // A modeless dialog has no message loop of its own, so the program has to pump for the
            // later clicks and taps to be handled.
            return static_cast<std::uint32_t>(pump(system.windows()));
        });
        settle();
        return dialog;
    }
    platform::Hwnd control(platform::Hwnd dialog, std::uint32_t id) {
        return inspect().findControl(dialog, id);
    }
    void click(platform::Hwnd dialog, std::uint32_t id) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test
        // carries on and its later expectations may fail as well.
        ASSERT_EQ(act().click(control(dialog, id)), ActionResult::Done) << id;
        settle();
    }

    platform::DialogTemplate template_;
};

// Grouping follows the order of the items, not their coordinates: a group runs from one kWsGroup
// item up to the next. Moving an entry in the list changes which radio buttons clear each other.
TEST_F(ControlsTest, AutoRadioButtonsClearOnlyTheirOwnGroup) {
    // As the User page lays them out: a group of four from 1209 to the group box that starts
    // the next group, then 1217 and 1218 up to the box after them.
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomButton, u"", 1209, platform::kBsAutoRadioButton | platform::kWsGroup, 21, 34,
             15, 16),
        item(kClassAtomButton, u"", 1210, platform::kBsAutoRadioButton, 57, 34, 15, 16),
        item(kClassAtomButton, u"", 1211, platform::kBsAutoRadioButton, 93, 34, 15, 16),
        item(kClassAtomButton, u"Select Scan Button", 0xFFFF,
             platform::kBsGroupBox | platform::kWsGroup, 4, 2, 150, 52),
        item(kClassAtomButton, u"Scan", 1217, platform::kBsAutoRadioButton, 16, 68, 38, 10),
        item(kClassAtomButton, u"Aim", 1218, platform::kBsAutoRadioButton, 60, 68, 90, 10),
        item(kClassAtomButton, u"Trigger", 0xFFFF, platform::kBsGroupBox | platform::kWsGroup, 4,
             56, 150, 28),
        item(kClassAtomButton, u"Good Read", 1213, platform::kBsAutoCheckBox, 16, 98, 56, 10),
    };
    Recorder recorder;
    // Gives both groups a checked button, so the state before the first click is {1, 0, 0, 1, 0,
    // 0}. Clicking 1210 must then clear 1209 and leave 1217 alone.
    const platform::Hwnd dialog = open(items, recorder, [](platform::System& s, platform::Hwnd d) {
        s.windows().checkDlgButton(d, 1209, platform::kBstChecked);
        s.windows().checkDlgButton(d, 1217, platform::kBstChecked);
    });
    struct Step {
        std::uint32_t click;
        std::vector<int> checks;  // 1209, 1210, 1211, 1217, 1218, 1213 after the click
    };
    // The rows build on each other, each starting from the state the row before it left, so they
    // can't be reordered or removed singly without working out the expected checks again.
    const Step steps[] = {
        {1210, {0, 1, 0, 1, 0, 0}}, {1218, {0, 1, 0, 0, 1, 0}},
        {1210, {0, 1, 0, 0, 1, 0}},  // clicking the checked one keeps it checked
        {1213, {0, 1, 0, 0, 1, 1}}, {1213, {0, 1, 0, 0, 1, 0}},  // a check box toggles
    };
    // Must stay in the order of the values in Step::checks, as the two lists are compared position
    // by position.
    const std::uint32_t ids[] = {1209, 1210, 1211, 1217, 1218, 1213};
    for (const Step& step : steps) {
        click(dialog, step.click);
        std::vector<int> checks;
        for (std::uint32_t id : ids) {
            checks.push_back(inspect().check(control(dialog, id)));
        }
        EXPECT_EQ(checks, step.checks) << "after clicking " << step.click;
    }
    // 1210 is clicked in the first and third steps. The second click changes no check mark but is
    // still reported, hence two entries.
    EXPECT_EQ(recorder.commands(1210),
              (std::vector<std::uint16_t>{platform::kBnClicked, platform::kBnClicked}));
    EXPECT_EQ(recorder.commands(1213).size(), 2u);
    // The group box takes no clicks.
    click(dialog, 0xFFFF);
    // Two group boxes share the id 0xFFFF, and the lookup by id covers a command from either. The
    // click itself still has to return Done; what is missing is the report to the parent.
    EXPECT_TRUE(recorder.commands(0xFFFF).empty());
}

TEST_F(ControlsTest, UpDownHasTheDefaultRangeAndItsUpArrowProposesMinusOne) {
    const std::vector<platform::DialogItem> items = {
        item(platform::kUpDownClass, u"", 1402, platform::kUdsArrowKeys, 104, 6, 11, 21),
    };
    Recorder recorder;
    platform::LResult range = 0;
    const platform::Hwnd dialog = open(items, recorder, [&](platform::System& s, platform::Hwnd d) {
        range = s.windows().sendDlgItemMessage(d, 1402, platform::kUdmGetRange, 0, 0);
    });
    // Upper limit in the low word, lower in the high word: 100 down to 0.
    EXPECT_EQ(platform::loWord(static_cast<std::uintptr_t>(range)), 0);
    // The packed reply is 0x00640000: low word 0, high word 100. The upper limit is thus the
    // smaller number, which is why the up arrow counts downwards.
    EXPECT_EQ(platform::hiWord(static_cast<std::uintptr_t>(range)), 100);
    const platform::Hwnd spin = control(dialog, 1402);
    // delta is the change proposed to the parent, positionAfter what is left once the limits
    // apply. The presses share one control: from 0, up proposes -1 and stays at 0, then two downs
    // give 1 and 2, and up returns to 1.
    struct Press {
        bool up;
        int delta;
        int positionAfter;
    };
    // The position starts at the upper end: up cannot move it, down moves it towards 100.
    const Press presses[] = {{true, -1, 0}, {false, 1, 1}, {false, 1, 2}, {true, -1, 1}};
    for (const Press& p : presses) {
        // Only the record is emptied, so the counts below belong to this press alone; the control
        // keeps its position from press to press.
        recorder.seen.clear();
        ASSERT_EQ(act().pressArrow(spin, p.up), ActionResult::Done);
        settle();
        const auto notes = recorder.of(platform::kWmNotify);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].code, platform::kUdnDeltaPos);
        EXPECT_EQ(notes[0].delta, p.delta) << (p.up ? "up" : "down");
        EXPECT_EQ(inspect().state(spin)->control.position, p.positionAfter);
        const auto scrolls = recorder.of(platform::kWmVScroll);
        // Holds for the first press as well: the position stays at 0, yet a position report and a
        // release both arrive. Only a refusal by the parent drops the position report.
        ASSERT_EQ(scrolls.size(), 2u);
        EXPECT_EQ(platform::loWord(scrolls[0].wParam), platform::kSbThumbPosition);
        EXPECT_EQ(platform::loWord(scrolls[1].wParam), platform::kSbEndScroll);
    }
}

TEST_F(ControlsTest, AParentCanRefuseTheUpDownsChange) {
    const std::vector<platform::DialogItem> items = {
        item(platform::kUpDownClass, u"", 1402, 0, 104, 6, 11, 21),
    };
    Recorder recorder;
    // Can be set before open() because it uses recorder.system only when a message arrives, and
    // open() fills that in before it creates the dialog.
    recorder.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam,
                           platform::LParam) -> std::optional<platform::LResult> {
        if (m == platform::kWmNotify) {
            // A dialog procedure's return value only says that the message was handled. The answer
            // the control gets is the one stored under kDwlMsgResult, where a nonzero value
            // refuses the change.
            recorder.system->windows().setWindowLong(h, platform::kDwlMsgResult, 1);
            return 1;
        }
        return std::nullopt;
    };
    const platform::Hwnd dialog = open(items, recorder);
    const platform::Hwnd spin = control(dialog, 1402);
    // Down is the direction that proves something: unrefused it would move the position from 0 to
    // 1, whereas up would leave it at 0 in any case.
    act().pressArrow(spin, false);
    settle();
    EXPECT_EQ(recorder.of(platform::kWmNotify).size(), 1u);
    EXPECT_EQ(inspect().state(spin)->control.position, 0);
    // Refused: no scroll report of a new position, only the release.
    const auto scrolls = recorder.of(platform::kWmVScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(platform::loWord(scrolls[0].wParam), platform::kSbEndScroll);
}

TEST_F(ControlsTest, ATabChangeIsReportedOncePerChange) {
    const std::vector<platform::DialogItem> items = {
        item(platform::kTabControlClass, u"", 1101, 0, 0, 0, 160, 146),
    };
    Recorder recorder;
    const platform::Hwnd dialog = open(items, recorder, [](platform::System& s, platform::Hwnd d) {
        const char16_t* titles[] = {u"User", u"Test", u"General"};
        const platform::Hwnd tab = s.windows().getDlgItem(d, 1101);
        for (int i = 0; i < 3; ++i) {
            platform::TcItem t;
            // The mask says which fields of the item are filled in; here that is the text alone.
            t.mask = platform::kTcifText;
            t.pszText = const_cast<char16_t*>(titles[i]);
            s.windows().sendMessage(tab, platform::kTcmInsertItem, static_cast<platform::WParam>(i),
                                    reinterpret_cast<platform::LParam>(&t));
        }
        // Selecting from the program reports nothing.
        s.windows().sendMessage(tab, platform::kTcmSetCurSel, 0, 0);
    });
    const platform::Hwnd tab = control(dialog, 1101);
    EXPECT_EQ(inspect().selection(tab), 0);
    EXPECT_EQ(inspect().items(tab), (std::vector<std::u16string>{u"User", u"Test", u"General"}));
    // Counts over the whole recording, which this test never clears, so the expected numbers are
    // running totals.
    auto changes = [&] {
        int n = 0;
        for (std::int32_t code : recorder.notifications()) {
            n += code == platform::kTcnSelChange ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(changes(), 0);
    struct Tap {
        int index;
        int changesSoFar;
    };
    // From tab 0, choosing 2 makes the first change and choosing 2 again adds none; 0 and then 1
    // bring the total to 3.
    const Tap taps[] = {{2, 1}, {2, 1}, {0, 2}, {1, 3}};
    for (const Tap& t : taps) {
        ASSERT_EQ(act().chooseTab(tab, t.index), ActionResult::Done);
        settle();
        EXPECT_EQ(inspect().selection(tab), t.index);
        EXPECT_EQ(changes(), t.changesSoFar) << "after tab " << t.index;
    }
    // Each change was asked for first.
    const auto codes = recorder.notifications();
    const auto firstChange = std::find(codes.begin(), codes.end(), platform::kTcnSelChange);
    // Guards the step back on the next line, which needs an entry before the first change.
    ASSERT_NE(firstChange, codes.begin());
    EXPECT_EQ(*(firstChange - 1), platform::kTcnSelChanging);
    EXPECT_EQ(act().chooseTab(tab, 3), ActionResult::OutOfRange);
}

TEST_F(ControlsTest, WindowPositionChangesSayWhenTheyShowOrHideTheWindow) {
    Recorder page;
    platform::Hwnd child;
    // The steps capture child by reference and run only after the program has created it, so they
    // see the real handle although it is empty here.
    std::vector<std::function<void(platform::Windows&)>> steps = {
        [&](platform::Windows& w) { w.showWindow(child, platform::kSwShow); },
        [&](platform::Windows& w) { w.showWindow(child, platform::kSwShow); },  // already shown
        [&](platform::Windows& w) { w.moveWindow(child, 4, 47, 100, 100, false); },
        [&](platform::Windows& w) { w.showWindow(child, platform::kSwHide); },
        [&](platform::Windows& w) { w.showWindow(child, platform::kSwHide); },  // already hidden
        [&](platform::Windows& w) {
            // The zero position and size are ignored because of kSwpNoMove and kSwpNoSize, so this
            // call only shows the window.
            w.setWindowPos(child, {}, 0, 0, 0, 0,
                           platform::kSwpShowWindow | platform::kSwpNoMove | platform::kSwpNoSize |
                               platform::kSwpNoZOrder);
        },
    };
    // What each step reports: the show and hide flags of kWmWindowPosChanged, or no report.
    const std::vector<std::optional<std::uint32_t>> expected = {
        platform::kSwpShowWindow, std::nullopt, 0u,
        platform::kSwpHideWindow, std::nullopt, platform::kSwpShowWindow};
    // Keeps two outcomes apart: nullopt means that no message came, while 0 means that one came
    // with neither flag set, as for the plain move.
    std::vector<std::optional<std::uint32_t>> reported;
    start([&](platform::System& system) {
        page.system = &system;
        auto& w = system.windows();
        platform::WindowClass wc;
        wc.procedure = platform::onContext<&Recorder::windowProc>;
        wc.context = &page;
        wc.className = u"PAGE";
        w.registerClass(wc);
        const platform::Hwnd parent =
            w.createWindowEx(0, platform::kStaticClass, u"", platform::kWsVisible, 0, 0, 200, 200,
                             {}, 0, {}, nullptr);
        // Created without kWsVisible, so the first showWindow is a real change. Only this window
        // uses the recording procedure; the parent is a plain static whose messages are not
        // recorded.
        child = w.createWindowEx(0, u"PAGE", u"", platform::kWsChild, 0, 0, 50, 50, parent, 0, {},
                                 nullptr);
        for (auto& step : steps) {
            // Drops the messages of the window's creation and of earlier steps, so that an empty
            // result really means this step reported nothing.
            page.seen.clear();
            step(w);
            // Read straight after the call with no message loop in between, so the report has to
            // be sent during the call itself.
            const auto changed = page.of(platform::kWmWindowPosChanged);
            reported.push_back(changed.empty()
                                   ? std::nullopt
                                   : std::optional<std::uint32_t>(
                                         changed.back().posFlags &
                                         (platform::kSwpShowWindow | platform::kSwpHideWindow)));
        }
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(reported, expected);
}

TEST_F(ControlsTest, ChoosingAComboItemReportsEveryStepAndChangesTheSelectionOnce) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomComboBox, u"", 1405, platform::kCbsDropDownList | platform::kWsVScroll, 99,
             61, 48, 112),
    };
    Recorder recorder;
    std::intptr_t outOfRange = 0;
    const platform::Hwnd dialog = open(items, recorder, [&](platform::System& s, platform::Hwnd d) {
        for (const char16_t* text : {u"1", u"2", u"3"}) {
            s.windows().sendDlgItemMessage(d, 1405, platform::kCbAddString, 0,
                                           reinterpret_cast<platform::LParam>(text));
        }
        // Only indexes 0 to 2 exist, so 7 must fail and leave the combo box with no selection,
        // which reads as -1 below.
        outOfRange = s.windows().sendDlgItemMessage(d, 1405, platform::kCbSetCurSel, 7, 0);
    });
    const platform::Hwnd combo = control(dialog, 1405);
    EXPECT_EQ(outOfRange, platform::kCbErr);
    EXPECT_EQ(inspect().selection(combo), -1);
    ASSERT_EQ(act().chooseItem(combo, 2), ActionResult::Done);
    settle();
    EXPECT_EQ(inspect().selection(combo), 2);
    EXPECT_EQ(recorder.commands(1405),
              (std::vector<std::uint16_t>{platform::kCbnSetFocus, platform::kCbnDropDown,
                                          platform::kCbnSelChange, platform::kCbnSelEndOk,
                                          platform::kCbnCloseUp}));
    // The focus stays on the combo box from the first choice, so the second sequence has no
    // kCbnSetFocus; kCbnSelEndOk still comes although the selection is the same.
    recorder.seen.clear();
    act().chooseItem(combo, 2);  // the same item again: no change to report
    settle();
    EXPECT_EQ(recorder.commands(1405),
              (std::vector<std::uint16_t>{platform::kCbnDropDown, platform::kCbnSelEndOk,
                                          platform::kCbnCloseUp}));
    EXPECT_EQ(act().chooseItem(combo, 3), ActionResult::OutOfRange);
}

TEST_F(ControlsTest, ProgressBarStepsFillItsRange) {
    const std::vector<platform::DialogItem> items = {
        item(platform::kProgressClass, u"", 1003, 0, 10, 40, 127, 8),
    };
    Recorder recorder;
    std::vector<platform::LResult> returned;
    const platform::Hwnd dialog = open(items, recorder, [&](platform::System& s, platform::Hwnd d) {
        auto& w = s.windows();
        // Each of these three messages returns the value it replaces, so the collected replies
        // show the control's defaults. Their order must match the expected list below.
        returned.push_back(
            w.sendDlgItemMessage(d, 1003, platform::kPbmSetRange, 0, platform::makeLParam(0, 35)));
        returned.push_back(w.sendDlgItemMessage(d, 1003, platform::kPbmSetStep, 1, 0));
        returned.push_back(w.sendDlgItemMessage(d, 1003, platform::kPbmSetPos, 0, 0));
        // With the step set to 1 and the position to 0, 35 steps end exactly on the new upper
        // limit of 35.
        for (int i = 0; i < 35; ++i) {
            w.sendDlgItemMessage(d, 1003, platform::kPbmStepIt, 0, 0);
        }
    });
    // The former range (0..100), step (10) and position (0).
    EXPECT_EQ(returned, (std::vector<platform::LResult>{platform::makeLParam(0, 100), 10, 0}));
    const auto bar = inspect().state(control(dialog, 1003));
    EXPECT_EQ(bar->control.rangeMax, 35);
    EXPECT_EQ(bar->control.position, 35);
}

}  // namespace
}  // namespace sim::ui::testing
