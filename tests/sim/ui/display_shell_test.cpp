// The screen and the handheld's shell: rotation tells every top-level window, dialogs sized to
// the screen with a Done or X button the person presses, menu bars that may fail, full-screen
// windows.
#include "tests/sim/ui/ui_fixture.h"

#include "platform/shell.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;

// The tests run small programs on the simulated machines and compare what their windows heard with
// what the inspector sees. Locals are captured by reference, so a test can read what its program
// stored once the simulation has run.
class DisplayShellTest : public UiFixture {
protected:
    // The name serves as both class name and title. Windows within one program need different
    // names, because each class is tied to the recorder of its window.
    static platform::Hwnd makeWindow(platform::System& system, Recorder& recorder,
                                     const char16_t* name, std::uint32_t style) {
        // Must come before the window is created: a visible window can be activated during
        // creation, and the handler of the activation test uses this pointer then.
        recorder.system = &system;
        platform::WindowClass wc;
        wc.procedure = platform::onContext<&Recorder::windowProc>;
        wc.context = &recorder;
        wc.className = name;
        system.windows().registerClass(wc);
        return system.windows().createWindowEx(0, name, name, style, platform::kCwUseDefault, 0,
                                               platform::kCwUseDefault, 0, {}, 0, {}, nullptr);
    }
    // Lists the wParam of each kWmSettingChange in the order heard, so comparing with a
    // one-element list checks the number of messages and their kind together.
    static std::vector<platform::WParam> settingChanges(const Recorder& r) {
        std::vector<platform::WParam> out;
        for (const Seen& s : r.of(platform::kWmSettingChange)) {
            out.push_back(s.wParam);
        }
        return out;
    }
};

// Three windows cover the cases that could be missed: a visible one, a hidden one, and one that
// belongs to a second thread.
TEST_F(DisplayShellTest, RotatingTellsEveryTopLevelWindowOnEveryThread) {
    Recorder shown, hidden, other;
    std::vector<int> metrics;
    start([&](platform::System& system) {
        makeWindow(system, shown, u"SHOWN", platform::kWsVisible);
        makeWindow(system, hidden, u"HIDDEN", 0);
        // The second thread needs a pump of its own, since a window's messages are handled by the
        // thread that made it. It borrows the outer function's variables, which stay alive while
        // that function pumps.
        spawn(system, [&] {
            makeWindow(system, other, u"OTHER", 0);
            return static_cast<std::uint32_t>(pump(system.windows()));
        });
        return static_cast<std::uint32_t>(pump(system.windows()));
    });
    settle();
    // A quarter turn swaps the sides of the 480 x 640 screen, hence the 640 by 480 checked below.
    ASSERT_EQ(act().rotate(platform::kDmdo90), ActionResult::Done);
    settle();
    const std::vector<platform::WParam> once = {platform::kSettingChangeReset};
    EXPECT_EQ(settingChanges(shown), once);
    EXPECT_EQ(settingChanges(hidden), once);
    EXPECT_EQ(settingChanges(other), once);
    EXPECT_EQ(station(sim.handheld()).display().width(), 640);
    EXPECT_EQ(station(sim.handheld()).display().height(), 480);
    // Turning to where it already is tells nobody.
    act().rotate(platform::kDmdo90);
    settle();
    EXPECT_EQ(settingChanges(shown), once);
    // The PC's screen does not turn.
    EXPECT_EQ(act(sim.pc()).rotate(platform::kDmdo90), ActionResult::NotApplicable);
}

// The program never pumps, so a message that was merely posted would not be heard. The count of
// one taken right after the call shows that the change was sent to the window within the call.
TEST_F(DisplayShellTest, AProgramsOwnRotationReachesItsWindowsBeforeTheCallReturns) {
    Recorder recorder;
    std::size_t heardBeforeReturn = 0;
    // Both start at 99, which is neither of the expected codes, so a program that never ran would
    // not pass.
    std::int32_t result = 99, fromPc = 99;
    int width = 0, height = 0;
    start([&](platform::System& system) {
        makeWindow(system, recorder, u"MAIN", platform::kWsVisible);
        platform::DevMode mode;
        // dmFields names the members that count. Only the orientation is requested, so the size in
        // the structure plays no part.
        mode.dmFields = platform::kDmDisplayOrientation;
        mode.dmDisplayOrientation = platform::kDmdo270;
        result = system.windows().changeDisplaySettingsEx(nullptr, &mode, {}, 0, nullptr);
        heardBeforeReturn = settingChanges(recorder).size();
        width = system.windows().getSystemMetrics(platform::kSmCxScreen);
        height = system.windows().getSystemMetrics(platform::kSmCyScreen);
        return 0u;
    });
    // The same request on the PC, where the screen cannot turn and the call must answer with a bad
    // mode.
    start(sim.pc(), [&](platform::System& system) {
        platform::DevMode mode;
        mode.dmFields = platform::kDmDisplayOrientation;
        mode.dmDisplayOrientation = platform::kDmdo90;
        fromPc = system.windows().changeDisplaySettingsEx(nullptr, &mode, {}, 0, nullptr);
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(result, platform::kDispChangeSuccessful);
    EXPECT_EQ(heardBeforeReturn, 1u);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(fromPc, platform::kDispChangeBadMode);
}

TEST_F(DisplayShellTest, DoneAndXSendTheirCommandsToTheDialogInFront) {
    // With no controls in the dialog, a command it hears can come only from the title bar button.
    const std::vector<platform::DialogItem> none;
    const platform::DialogTemplate t =
        dialogOf(none, platform::kWsPopup | platform::kWsVisible, 160, 200);
    struct Case {
        std::uint32_t flags;
        TitleButton button;
        int command;
        platform::Rect rect;
    };
    // Below the 40-pixel task bar; room for the 52-pixel menu bar unless asked otherwise.
    const Case cases[] = {
        {platform::kShidifDoneButton, TitleButton::Done, platform::kIdOk, {0, 40, 480, 640}},
        {platform::kShidifCancelButton | platform::kShidifSizeDlgFullScreen,
         TitleButton::Cancel,
         platform::kIdCancel,
         {0, 40, 480, 588}},
        {platform::kShidifDoneButton | platform::kShidifFullScreenNoMenuBar,
         TitleButton::Done,
         platform::kIdOk,
         {0, 40, 480, 640}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        platform::Hwnd dialog;
        start([&](platform::System& system) {
            recorder.system = &system;
            auto& w = system.windows();
            dialog = w.createDialogIndirectParam(
                {}, t, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
            // Only the position changes: kSwpNoSize makes the two zeros for the size meaningless,
            // and kSwpNoZOrder does the same for the empty handle. The move to y 40 puts the title
            // bar below the task bar.
            w.setWindowPos(dialog, {}, 0, 40, 0, 0, platform::kSwpNoSize | platform::kSwpNoZOrder);
            platform::ShInitDlgInfo info;
            info.hDlg = dialog;
            info.dwFlags = c.flags;
            system.shell().shInitDialog(&info);
            return static_cast<std::uint32_t>(pump(w));
        });
        settle();
        const auto s = inspect().state(dialog);
        EXPECT_EQ(s->titleButton, c.button);
        // Clears the two button flags. Whatever is left asks for a size, so the rectangle counts
        // only then.
        if ((c.flags & ~(platform::kShidifDoneButton | platform::kShidifCancelButton)) != 0) {
            EXPECT_EQ(s->rect, c.rect);
        } else {
            EXPECT_EQ(s->rect.height(), 600);  // its template's size
        }
        ASSERT_EQ(act().pressTitleButton(), ActionResult::Done);
        settle();
        EXPECT_EQ(recorder.commands(static_cast<std::uint32_t>(c.command)).size(), 1u);
        // Done and X only send their commands; the dialog decides what they do.
        EXPECT_TRUE(inspect().state(dialog).has_value());
    }
}

// Three requests meet three outcomes: the first hits the planted fault, the second succeeds, and
// the third is refused for its cbSize of 40 instead of 36.
TEST_F(DisplayShellTest, MenuBarsSitAtTheBottomAndMayFail) {
    std::vector<bool> made;
    std::vector<std::uint32_t> errors;
    platform::Hwnd bar, owner;
    start([&](platform::System& system) {
        auto& w = system.windows();
        owner = w.createWindowEx(0, platform::kStaticClass, u"", platform::kWsVisible, 0, 40, 480,
                                 600, {}, 0, {}, nullptr);
        for (int i = 0; i < 3; ++i) {
            platform::ShMenuBarInfo info;
            info.hwndParent = owner;
            info.dwFlags = platform::kShcmbfEmptyBar;
            info.cbSize = i == 2 ? 40 : 36;  // the last has the wrong size
            made.push_back(system.shell().shCreateMenuBar(&info));
            // Read straight after the request, before another call can replace the error. The
            // entry for the successful request is not compared.
            errors.push_back(system.kernel().getLastError());
            if (made.back()) {
                // The handle is kept only from a request that succeeded, so the later failure does
                // not overwrite it.
                bar = info.hwndMB;
            }
        }
        // Holds the bar on screen for 10 ms. The test looks after 5 ms, during the sleep, and
        // again after 25 ms, when the owner has been destroyed.
        system.kernel().sleep(10);
        w.destroyWindow(owner);
        return 0u;
    });
    // start has only queued the program, so the fault is in place before its first request. A
    // count of 1 spends itself on that request and lets the second through.
    station(sim.handheld()).shell().faults().menuBars = 1;  // the first request fails
    sim.runFor(millis(5));
    EXPECT_EQ(made, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(errors[0], platform::kErrorNotEnoughMemory);
    EXPECT_EQ(errors[2], platform::kErrorInvalidParameter);
    const auto s = inspect().state(bar);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->kind, "menubar");
    EXPECT_EQ(s->rect, (platform::Rect{0, 588, 480, 640}));
    EXPECT_NE(inspect().foreground(), bar);  // a bar never takes the front
    sim.runFor(millis(20));
    EXPECT_FALSE(inspect().state(bar).has_value());  // gone with its owner
}

TEST_F(DisplayShellTest, FullScreenHidesTheTaskBarWhileTheWindowIsInFront) {
    bool ok = false;
    start([&](platform::System& system) {
        auto& w = system.windows();
        const platform::Hwnd lock =
            w.createWindowEx(0, platform::kStaticClass, u"", platform::kWsVisible, 0, 0,
                             w.getSystemMetrics(platform::kSmCxScreen),
                             w.getSystemMetrics(platform::kSmCyScreen), {}, 0, {}, nullptr);
        // The state is an arbitrary mark here: the test only expects to read the same 0x2A back
        // from the window.
        ok = system.shell().shFullScreen(lock, 0x2A);
        return static_cast<std::uint32_t>(pump(w));
    });
    // Checked before the program has run, so the later change is known to come from its call.
    EXPECT_TRUE(inspect().taskBarVisible());
    settle();
    EXPECT_TRUE(ok);
    EXPECT_FALSE(inspect().taskBarVisible());
    const auto s = inspect().state(inspect().foreground());
    EXPECT_EQ(s->fullScreenState, 0x2Au);
    EXPECT_EQ(s->rect, (platform::Rect{0, 0, 480, 640}));
}

// The focus goes to the edit box, a second window takes the front, then the main window is brought
// back. The shell notes the focus on the way out and restores it on the way in, which works only
// because both activation messages pass the same record.
TEST_F(DisplayShellTest, TheActivationHandlerKeepsTheFocusAcrossDeactivation) {
    Recorder wedge;
    platform::ShActivateInfo record;
    platform::Hwnd main, edit, other;
    platform::Hwnd focusWhileAway, focusBack;
    wedge.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam w,
                        platform::LParam l) -> std::optional<platform::LResult> {
        if (m == platform::kWmActivate) {
            wedge.system->shell().shHandleWmActivate(h, w, l, &record, 0);
            return 0;
        }
        return std::nullopt;
    };
    start([&](platform::System& system) {
        auto& w = system.windows();
        main = makeWindow(system, wedge, u"WEDGE", platform::kWsVisible);
        edit = w.createWindowEx(0, platform::kEditClass, u"",
                                platform::kWsChild | platform::kWsVisible, 0, 0, 100, 20, main, 5,
                                {}, nullptr);
        w.setFocus(edit);
        // Creating a visible top-level window brings it to the front, which deactivates the main
        // window and takes the focus from the edit box.
        other = w.createWindowEx(0, platform::kStaticClass, u"", platform::kWsVisible, 0, 40, 100,
                                 100, {}, 0, {}, nullptr);
        focusWhileAway = w.getFocus();
        w.setForegroundWindow(main);
        focusBack = w.getFocus();
        return static_cast<std::uint32_t>(pump(w));
    });
    settle();
    // Three members of 4 bytes each: the size, the last focus and the flags.
    EXPECT_EQ(record.cbSize, 12u);
    EXPECT_NE(focusWhileAway, edit);
    EXPECT_EQ(focusBack, edit);
    EXPECT_EQ(record.hwndLastFocus, edit);
    EXPECT_NE(record.flags & platform::kSaiActive, 0u);
}

TEST_F(DisplayShellTest, TheShellIsNotThereOnThePc) {
    // The start values are the opposite of what is expected, so both must be changed by the
    // program.
    bool ok = true;
    std::uint32_t error = 0;
    start(sim.pc(), [&](platform::System& system) {
        ok = system.shell().shInitExtraControls();
        // The last error belongs to the calling thread, so the program reads it itself and hands
        // it out.
        error = system.kernel().getLastError();
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, platform::kErrorNotSupported);
}

}  // namespace
}  // namespace sim::ui::testing
