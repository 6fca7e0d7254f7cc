// Message semantics the programs rely on: sends run on the window's own thread and wait for
// it, posts queue for the loop, the quit message ends it, and a loop nothing can wake is a
// deadlock that names its wait.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;

// These tests run programs whose threads own windows and talk through sends, posts and a message
// loop. A Recorder stands behind each probe window: it keeps the messages its procedure gets, and
// its handler may answer one or return nullopt to leave it to the normal handling. Results come
// back through captured locals, process exit codes, or the run's status and report when every
// thread is stuck. kAsk is a private message, 0x8001, which is also the number looked for in a
// deadlock report.
constexpr std::uint32_t kAsk = platform::kWmApp + 1;

class MessageTest : public UiFixture {};

// The recorder is the class's context, so it must outlive the window, and its system is set first
// because creating a window already calls the procedure. The class is bound to that one recorder:
// a second recorder in the same program needs a class with another name.
platform::Hwnd makeWindow(platform::System& system, Recorder& recorder) {
    recorder.system = &system;
    platform::WindowClass wc;
    wc.procedure = platform::onContext<&Recorder::windowProc>;
    wc.context = &recorder;
    wc.className = u"PROBE";
    system.windows().registerClass(wc);
    return system.windows().createWindowEx(0, u"PROBE", u"Probe", 0, platform::kCwUseDefault, 0,
                                           platform::kCwUseDefault, 0, {}, 0, {}, nullptr);
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheWindowsThreadAndWaitsForItsLoop) {
    Recorder recorder;
    recorder.handler = [](platform::Hwnd, std::uint32_t m, platform::WParam w,
                          platform::LParam) -> std::optional<platform::LResult> {
        if (m == kAsk) {
            // The worker sends 21, so the answer that comes back to it is 42.
            return static_cast<platform::LResult>(w * 2);
        }
        return std::nullopt;
    };
    std::uint32_t uiThread = 0, answer = 0;
    kernel::Micros answeredAt = 0;
    start([&](platform::System& system) {
        uiThread = system.kernel().currentThreadId();
        const platform::Hwnd window = makeWindow(system, recorder);
        // The worker's send blocks while this thread sleeps, since sleeping serves no sends. It is
        // taken when the loop starts at 100 ms, which is the time expected in answeredAt.
        spawn(system, [&, window] {
            answer = static_cast<std::uint32_t>(system.windows().sendMessage(window, kAsk, 21, 0));
            answeredAt = sim.scheduler().now();
            system.windows().postMessage(window, platform::kWmClose, 0, 0);
            return 0u;
        });
        // The window's thread is busy for a while before its loop takes the send.
        system.kernel().sleep(100);
        // The old handler is copied into h before the member is replaced; calling recorder.handler
        // from inside the new one would call itself without end. The addition turns the close
        // posted by the worker into an end of the loop: close destroys the window, destroy posts
        // quit with 3, and 3 becomes the exit code.
        recorder.handler = [&, h = recorder.handler](
                               platform::Hwnd hw, std::uint32_t m, platform::WParam w,
                               platform::LParam l) -> std::optional<platform::LResult> {
            if (m == platform::kWmDestroy) {
                system.windows().postQuitMessage(3);
            }
            return h(hw, m, w, l);
        };
        return static_cast<std::uint32_t>(pump(system.windows()));
    });
    sim.runUntilIdle(kernel::seconds(5));
    EXPECT_EQ(answer, 42u);
    EXPECT_EQ(answeredAt, millis(100));
    const auto asked = recorder.of(kAsk);
    ASSERT_EQ(asked.size(), 1u);
    // The message was sent by the worker, yet the procedure ran on the thread that made the
    // window.
    EXPECT_EQ(asked[0].thread, uiThread);
    EXPECT_EQ(sim.handheld().processes().back()->exitCode(), 3u);
}

TEST_F(MessageTest, TwoThreadsSendingToEachOtherServeEachOthersSends) {
    // Each thread's window answers by asking the other thread's window: the platform serves
    // sends made to a thread while it waits for its own.
    Recorder first, second;
    platform::Hwnd a, b;
    std::uint32_t result = 0;
    start([&](platform::System& system) {
        a = makeWindow(system, first);
        first.handler = [&](platform::Hwnd, std::uint32_t m, platform::WParam,
                            platform::LParam) -> std::optional<platform::LResult> {
            if (m == kAsk) {
                // This runs on the first thread while the second is still blocked in its own send
                // to a. The second must serve kAsk + 1 from within that wait, or both would wait
                // forever. Reading b is in order here, as the second thread sets it before it
                // sends.
                return 1 + system.windows().sendMessage(b, kAsk + 1, 0, 0);
            }
            return std::nullopt;
        };
        spawn(system, [&] {
            second.system = &system;
            platform::WindowClass wc;
            // Registered by hand rather than through makeWindow, whose class name is already tied
            // to the first recorder.
            wc.procedure = platform::onContext<&Recorder::windowProc>;
            wc.context = &second;
            wc.className = u"SECOND";
            system.windows().registerClass(wc);
            b = system.windows().createWindowEx(0, u"SECOND", u"", 0, 0, 0, 10, 10, {}, 0, {},
                                                nullptr);
            second.handler = [](platform::Hwnd, std::uint32_t m, platform::WParam,
                                platform::LParam) -> std::optional<platform::LResult> {
                return m == kAsk + 1 ? std::optional<platform::LResult>(40) : std::nullopt;
            };
            // The nested answers add up: 40 from b, plus 1 in the first handler, plus 1 here,
            // gives 42.
            result = static_cast<std::uint32_t>(system.windows().sendMessage(a, kAsk, 0, 0) + 1);
            return 0u;
        });
        platform::Msg msg;
        // getMessage does not return a sent message; it runs the window procedure for it while it
        // waits, so the first handler is called from inside this call.
        while (result == 0 && system.windows().getMessage(&msg, {}, 0, 0) > 0) {
            system.windows().dispatchMessage(&msg);
        }
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(5));
    EXPECT_EQ(result, 42u);
}

TEST_F(MessageTest, PostedMessagesComeInOrderAndTheQuitMessageLast) {
    Recorder recorder;
    std::vector<std::uint32_t> taken;
    start([&](platform::System& system) {
        const platform::Hwnd window = makeWindow(system, recorder);
        auto& w = system.windows();
        // Quit is posted first on purpose. It is held back until the posted messages have been
        // taken, so the three below still arrive before the loop ends.
        w.postQuitMessage(7);
        w.postMessage(window, kAsk, 1, 0);
        w.postMessage({}, kAsk + 5, 2, 0);  // a thread message, no window
        w.postMessage(window, kAsk, 3, 0);
        platform::Msg msg;
        int got = 0;
        while ((got = w.getMessage(&msg, {}, 0, 0)) > 0) {
            // Paint messages are made by the system, not posted here, so they are kept out of the
            // order being compared.
            if (msg.message != platform::kWmPaint) {
                taken.push_back(msg.message);
            }
            w.dispatchMessage(&msg);
        }
        // getMessage returned 0 for the quit message and left it in msg, so wParam is the 7 given
        // to postQuitMessage.
        return static_cast<std::uint32_t>(msg.wParam);
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{kAsk, kAsk + 5, kAsk}));
    // Two and not three: the thread message has no window, so dispatching it reaches no procedure.
    EXPECT_EQ(recorder.of(kAsk).size(), 2u);
    EXPECT_EQ(sim.handheld().processes().back()->exitCode(), 7u);
}

TEST_F(MessageTest, ALoopWaitingForeverIsADeadlockNamingItsWait) {
    start([&](platform::System& system) {
        Recorder recorder;
        makeWindow(system, recorder);
        return static_cast<std::uint32_t>(pump(system.windows()));
    });
    // Nothing posts to the loop and the condition is never true, so the scheduler itself has to
    // notice that no thread can go on.
    const auto result = sim.runUntil([] { return false; }, kernel::seconds(10));
    EXPECT_EQ(result.status, kernel::RunStatus::Deadlock);
    EXPECT_NE(result.report.find("getMessage"), std::string::npos) << result.report;
}

TEST_F(MessageTest, ASendToAThreadThatNeverTakesItIsADeadlockNamingTheSend) {
    start([&](platform::System& system) {
        Recorder recorder;
        const platform::Hwnd window = makeWindow(system, recorder);
        spawn(system, [&system, window] {
            system.windows().sendMessage(window, kAsk, 0, 0);
            return 0u;
        });
        // The window's thread waits on an event that nobody sets, never on its queue.
        const platform::Handle never = system.kernel().createEvent(true, false, nullptr);
        // A plain wait on an object does not serve sends, so the worker's send is never taken and
        // both threads stay blocked.
        system.kernel().waitForSingleObject(never, platform::kInfinite);
        return 0u;
    });
    const auto result = sim.runUntil([] { return false; }, kernel::seconds(10));
    EXPECT_EQ(result.status, kernel::RunStatus::Deadlock);
    EXPECT_NE(result.report.find("sendMessage(0x8001"), std::string::npos) << result.report;
}

TEST_F(MessageTest, CallsOnMissingWindowsFailWithTheWindowError) {
    std::vector<std::uint32_t> errors;
    start([&](platform::System& system) {
        auto& w = system.windows();
        // The program makes no window before this, so the value names none. Each error is read
        // straight after its call, before the next one can replace it.
        const platform::Hwnd gone{0x12344};
        w.sendMessage(gone, kAsk, 0, 0);
        errors.push_back(system.kernel().getLastError());
        w.showWindow(gone, platform::kSwShow);
        errors.push_back(system.kernel().getLastError());
        w.destroyWindow(gone);
        errors.push_back(system.kernel().getLastError());
        w.createWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, {}, 0, {}, nullptr);
        errors.push_back(system.kernel().getLastError());
        // The class exists this time, so what fails is the child style without a parent.
        w.createWindowEx(0, platform::kStaticClass, u"", platform::kWsChild, 0, 0, 1, 1, {}, 0, {},
                         nullptr);
        errors.push_back(system.kernel().getLastError());
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(errors, (std::vector<std::uint32_t>{
                          platform::kErrorInvalidWindowHandle, platform::kErrorInvalidWindowHandle,
                          platform::kErrorInvalidWindowHandle, platform::kErrorCannotFindWndClass,
                          platform::kErrorTlwWithWsChild}));
}

}  // namespace
}  // namespace sim::ui::testing
