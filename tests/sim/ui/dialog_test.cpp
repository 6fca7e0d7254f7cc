// Dialogs from templates: modal dialogs block their caller and disable their owner, destroying
// an owner takes its dialogs and their pages with it, the dialog procedure's return rules, and
// dialog units in each machine's base units.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;
using platform::kClassAtomButton;
using platform::kClassAtomStatic;

// A private message for the stored-result test. It must differ from kWmApp + 9, which the same
// test sends as the message nobody handles.
constexpr std::uint32_t kAskStored = platform::kWmApp + 2;

class DialogTest : public UiFixture {
protected:
    // An owner window, plain and visible.
    static platform::Hwnd makeOwner(platform::System& system, Recorder& recorder) {
        // Set before the window exists, because creating a window already sends it messages and a
        // handler may reach for the system through the recorder.
        recorder.system = &system;
        platform::WindowClass wc;
        wc.procedure = platform::onContext<&Recorder::windowProc>;
        // The class keeps the recorder's address, so the recorder has to outlive the windows of
        // this class.
        wc.context = &recorder;
        wc.className = u"OWNER";
        system.windows().registerClass(wc);
        // From y 40 with a height of 600 the window ends at 640, so it fills a 480 x 640 screen
        // below a 40-pixel task bar.
        return system.windows().createWindowEx(0, u"OWNER", u"Owner", platform::kWsVisible, 0, 40,
                                               480, 600, {}, 0, {}, nullptr);
    }
};

TEST_F(DialogTest, AModalDialogBlocksItsCallerAndDisablesItsOwnerUntilEnded) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"Question?", 100, platform::kSsCenter, 5, 5, 90, 10),
        item(kClassAtomButton, u"OK", platform::kIdOk, platform::kBsDefPushButton, 30, 20, 40, 14),
    };
    // The template leaves out kWsVisible. The modal call still brings the box up, which the
    // foreground check further down depends on.
    const platform::DialogTemplate box =
        dialogOf(items, platform::kWsPopup | platform::kWsCaption, 100, 40);
    Recorder owner, dialog;
    std::intptr_t result = 0;
    bool returned = false;
    platform::Hwnd ownerWindow;
    // The low word of wParam is the control id and the high word the notification code, so the
    // test on the id takes a command from OK whatever its code. Returning 1 marks the message as
    // handled.
    dialog.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam w,
                         platform::LParam) -> std::optional<platform::LResult> {
        if (m == platform::kWmCommand && platform::loWord(w) == platform::kIdOk) {
            // The 7 becomes the return value of the modal call. It is neither the starting 0 of
            // result nor kIdOk, so a match can only come from this line.
            dialog.system->windows().endDialog(h, 7);
            return 1;
        }
        return std::nullopt;
    };
    start([&](platform::System& system) {
        dialog.system = &system;
        ownerWindow = makeOwner(system, owner);
        // This call runs a message loop of its own and comes back only after endDialog, so the
        // flag on the next statement shows whether the caller is still blocked. The last argument,
        // 55, travels to the dialog as the lParam of kWmInitDialog.
        result = system.windows().dialogBoxIndirectParam(
            {}, box, ownerWindow, platform::onContext<&Recorder::dialogProc>, &dialog, 55);
        returned = true;
        // Pumping on keeps the program and its owner window alive after the box has closed, so the
        // test can still look at the owner.
        return static_cast<std::uint32_t>(pump(system.windows()));
    });
    settle();
    ASSERT_FALSE(returned);
    // The caller gets no handle from a modal call while it blocks, so the dialog is found as the
    // window in front.
    const platform::Hwnd front = inspect().foreground();
    const auto shown = inspect().state(front);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->kind, "dialog");
    EXPECT_EQ(shown->owner, ownerWindow);
    EXPECT_FALSE(inspect().state(ownerWindow)->enabled);
    // The owner refuses taps while the dialog is up.
    EXPECT_EQ(act().click(ownerWindow), ActionResult::Disabled);
    const auto init = dialog.of(platform::kWmInitDialog);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, 55);

    // The click is only queued here. The settle that follows lets the button, the dialog procedure
    // and the blocked caller run in turn.
    ASSERT_EQ(act().click(inspect().findControl(front, platform::kIdOk)), ActionResult::Done);
    settle();
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(inspect().state(front).has_value());
    EXPECT_TRUE(inspect().state(ownerWindow)->enabled);
    EXPECT_EQ(inspect().foreground(), ownerWindow);
    // The dialog procedure heard the command of the button, as a click reports it.
    const auto commands = dialog.commands(platform::kIdOk);
    EXPECT_EQ(commands, (std::vector<std::uint16_t>{platform::kBnClicked}));
}

// The main window owns the sheet, the tab control is a child of the sheet, and both pages are
// children of the tab control. Only the main window is told to close, so the rest can go only by
// following it. The owner's recorder has no handler of its own, which leaves kWmClose to the
// default handling.
TEST_F(DialogTest, DestroyingTheOwnerDestroysItsDialogAndThePagesInsideIt) {
    // A sheet owned by the main window, a tab control in the sheet, pages inside the tab control.
    const std::vector<platform::DialogItem> sheetItems = {
        item(platform::kTabControlClass, u"", 1101, 0, 0, 0, 160, 146),
    };
    const std::vector<platform::DialogItem> pageItems = {
        item(kClassAtomButton, u"Scan", 1303, 0, 91, 6, 53, 20),
    };
    const platform::DialogTemplate sheet =
        dialogOf(sheetItems, platform::kWsPopup | platform::kWsVisible, 160, 200);
    // kWsChild makes a page a child window instead of an owned popup, and kDsControl lets a dialog
    // work as a control inside another. At 132 units high it fits in the 146 of the tab control.
    const platform::DialogTemplate page =
        dialogOf(pageItems, platform::kWsChild | platform::kDsControl, 160, 132);
    Recorder owner, sheetRecorder, pageRecorder;
    std::vector<platform::Hwnd> made;
    start([&](platform::System& system) {
        sheetRecorder.system = pageRecorder.system = &system;
        auto& w = system.windows();
        const platform::Hwnd main = makeOwner(system, owner);
        const platform::Hwnd s = w.createDialogIndirectParam(
            {}, sheet, main, platform::onContext<&Recorder::dialogProc>, &sheetRecorder, 0);
        const platform::Hwnd tab = w.getDlgItem(s, 1101);
        // The order matters: index 1 is the sheet, which the check on destruction uses. The two
        // pages are added behind, making five handles.
        made = {main, s, tab};
        for (int i = 0; i < 2; ++i) {
            // Both pages report to one recorder, so its count of kWmDestroy should be two, one for
            // each page.
            made.push_back(w.createDialogIndirectParam(
                {}, page, tab, platform::onContext<&Recorder::dialogProc>, &pageRecorder, 0));
        }
        // Posted, not sent: the message waits in the queue until the pump runs, when the whole
        // tree of windows stands.
        w.postMessage(main, platform::kWmClose, 0, 0);
        return static_cast<std::uint32_t>(pump(w));
    });
    sim.runFor(millis(100));
    for (platform::Hwnd h : made) {
        EXPECT_FALSE(inspect().state(h).has_value()) << h.value;
    }
    EXPECT_TRUE(inspect().topLevelWindows().empty());
    // Each page was told, and the sheet heard of its own end before its pages, as the
    // platform orders it (a window before its children).
    EXPECT_EQ(pageRecorder.of(platform::kWmDestroy).size(), 2u);
    ASSERT_EQ(sheetRecorder.of(platform::kWmDestroy).size(), 1u);
    std::vector<platform::Hwnd> destroyed;
    for (const Recorder* r : {&sheetRecorder, &pageRecorder}) {
        for (const Seen& s : r->of(platform::kWmDestroy)) {
            destroyed.push_back(s.window);
        }
    }
    EXPECT_EQ(destroyed.front(), made[1]);
    EXPECT_EQ(owner.of(platform::kWmDestroy).size(), 1u);
}

// A dialog procedure returns whether it handled a message, and the answer proper is read from the
// dialog's result slot. A few messages are exceptions, whose return value goes straight to the
// sender. The test sends one of each kind and one that is not handled.
TEST_F(DialogTest, HandledMessagesAnswerWithTheStoredResultExceptTheDirectOnes) {
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomButton, u"A", 10, platform::kWsTabStop, 5, 5, 40, 14),
    };
    // Hidden, so that no activation moves the focus afterwards.
    const platform::DialogTemplate t = dialogOf(items, platform::kWsPopup, 100, 40);
    Recorder recorder;
    recorder.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam,
                           platform::LParam) -> std::optional<platform::LResult> {
        if (m == kAskStored) {
            // The sender receives the 77 from this slot. The 1 returned next only says that the
            // message was handled, and must not reach the sender.
            recorder.system->windows().setWindowLong(h, platform::kDwlMsgResult, 77);
            return 1;
        }
        if (m == platform::kWmQueryDragIcon) {
            return 1234;
        }
        return std::nullopt;
    };
    // unhandled starts at 5, so the 0 expected later has to come from sendMessage and not from the
    // initial value.
    platform::LResult stored = 0, direct = 0, unhandled = 5;
    platform::Hwnd focusAfterInit, button;
    start([&](platform::System& system) {
        recorder.system = &system;
        auto& w = system.windows();
        const platform::Hwnd d = w.createDialogIndirectParam(
            {}, t, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
        button = w.getDlgItem(d, 10);
        // Read at once after creation, before any later message could move the focus.
        focusAfterInit = w.getFocus();
        // sendMessage to a window of the same thread calls its procedure directly and returns its
        // answer, so this program needs no pump and can end right after the last send.
        stored = w.sendMessage(d, kAskStored, 0, 0);
        direct = w.sendMessage(d, platform::kWmQueryDragIcon, 0, 0);
        unhandled = w.sendMessage(d, platform::kWmApp + 9, 0, 0);
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(stored, 77);
    EXPECT_EQ(direct, 1234);
    EXPECT_EQ(unhandled, 0);
    // The procedure left kWmInitDialog unhandled (false): the system gives no focus.
    EXPECT_FALSE(focusAfterInit.valid());
    const auto init = recorder.of(platform::kWmInitDialog);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, button.value);  // the control that would get the focus
}

// The counterpart of the focus check in the previous test: the dialog is again hidden, but here
// the procedure answers kWmInitDialog with true.
TEST_F(DialogTest, InitialisationAnsweredTrueGivesTheFocusToTheFirstTabStop) {
    // The label comes first and has no kWsTabStop, so a system that simply took the first control
    // would fail here.
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"label", 9, 0, 5, 5, 40, 8),
        item(kClassAtomButton, u"A", 10, platform::kWsTabStop, 5, 15, 40, 14),
    };
    const platform::DialogTemplate t = dialogOf(items, platform::kWsPopup, 100, 40);
    Recorder recorder;
    recorder.handler = [](platform::Hwnd, std::uint32_t m, platform::WParam,
                          platform::LParam) -> std::optional<platform::LResult> {
        return m == platform::kWmInitDialog ? std::optional<platform::LResult>(1) : std::nullopt;
    };
    platform::Hwnd focus, button;
    start([&](platform::System& system) {
        recorder.system = &system;
        auto& w = system.windows();
        const platform::Hwnd d = w.createDialogIndirectParam(
            {}, t, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
        button = w.getDlgItem(d, 10);
        focus = w.getFocus();
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(focus, button);
}

TEST_F(DialogTest, DialogUnitsBecomePixelsByEachMachinesBaseUnits) {
    // The main window's logo: 33,9 100x20 dialog units in the 8-point font.
    const std::vector<platform::DialogItem> items = {
        item(kClassAtomStatic, u"", 1057, 0, 33, 9, 100, 20),
    };
    const platform::DialogTemplate t = dialogOf(items, platform::kWsPopup, 160, 200);
    struct Case {
        machines::Machine& machine;
        platform::Rect control;  // in the dialog's client coordinates
        platform::Rect client;
    };
    const Case cases[] = {
        {sim.handheld(), {99, 27, 399, 87}, {0, 0, 480, 600}},
        {sim.pc(), {50, 15, 200, 48}, {0, 0, 240, 325}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        platform::Rect control, client;
        start(c.machine, [&](platform::System& system) {
            recorder.system = &system;
            auto& w = system.windows();
            const platform::Hwnd d = w.createDialogIndirectParam(
                {}, t, {}, platform::onContext<&Recorder::dialogProc>, &recorder, 0);
            const platform::Hwnd logo = w.getDlgItem(d, 1057);
            w.getWindowRect(logo, &control);
            platform::Point origin;
            // getWindowRect answers in screen coordinates. Subtracting the screen position of the
            // client corner makes the result independent of where the system put the dialog.
            w.clientToScreen(d, &origin);
            control = {control.left - origin.x, control.top - origin.y, control.right - origin.x,
                       control.bottom - origin.y};
            w.getClientRect(d, &client);
            return 0u;
        });
        sim.runUntilIdle(kernel::seconds(1));
        EXPECT_EQ(control, c.control) << c.machine.name();
        EXPECT_EQ(client, c.client) << c.machine.name();
    }
}

}  // namespace
}  // namespace sim::ui::testing
