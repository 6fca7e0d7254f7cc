// Message boxes wait for a person's answer with their owner disabled, and are recorded in order
// with that answer; message beeps are recorded in order.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;

// Each test starts a small program on the simulated handheld that calls messageBox or messageBeep
// and then acts from outside as the person holding the device. The program's lambda writes into
// locals of the test, which are read once settle or a run call has let the simulation advance.
// inspect reads what is on screen and what was recorded, and act gives the answer that lets a
// blocked messageBox return. The programs therefore stay suspended in the call between the two
// halves of a test.
class MessageBoxTest : public UiFixture {};

TEST_F(MessageBoxTest, EachKindOfBoxReturnsTheAnswerGiven) {
    struct Case {
        std::uint32_t type;
        int answer;
        std::vector<std::u16string> buttons;
    };
    const Case cases[] = {
        {platform::kMbOk, platform::kIdOk, {u"OK"}},
        {platform::kMbOkCancel, platform::kIdCancel, {u"OK", u"Cancel"}},
        {platform::kMbOkCancel, platform::kIdOk, {u"OK", u"Cancel"}},
        {platform::kMbYesNo, platform::kIdNo, {u"Yes", u"No"}},
    };
    // One program per case, on the same machine, so the records pile up and records[i] can be
    // compared with cases[i] after the loop.
    for (const Case& c : cases) {
        // No answer is -1, so finding it unchanged after settle proves that the call has not
        // returned yet.
        int returned = -1;
        start([&](platform::System& system) {
            returned = system.windows().messageBox(
                {}, u"Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?", u"",
                c.type | platform::kMbSetForeground);
            return 0u;
        });
        settle();
        const MessageBoxRecord* box = inspect().openMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, u"Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?");
        EXPECT_EQ(returned, -1);  // still waiting
        std::vector<std::u16string> buttons;
        const auto shown = inspect().state(box->window);
        ASSERT_TRUE(shown.has_value());
        // The box's children need not all be buttons, so only those are kept. Their order counts
        // as well: a yes/no box must give Yes before No.
        for (platform::Hwnd h : shown->children) {
            const auto s = inspect().state(h);
            if (s->kind == "button") {
                buttons.push_back(s->text);
            }
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(inspect().foreground(), box->window);
        // A box without that answer refuses it.
        EXPECT_EQ(act().answerMessageBox(platform::kIdRetry), ActionResult::NotApplicable);
        ASSERT_EQ(act().answerMessageBox(c.answer), ActionResult::Done);
        settle();
        EXPECT_EQ(returned, c.answer);
        EXPECT_EQ(inspect().openMessageBox(), nullptr);
    }
    const auto& records = inspect().messageBoxes();
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].answered);
        EXPECT_EQ(records[i].answer, cases[i].answer);
        EXPECT_EQ(records[i].caption, u"");
        // The call added kMbSetForeground to the type, so the mask takes the recorded value back
        // to the button kind alone.
        EXPECT_EQ(records[i].type & platform::kMbTypeMask, cases[i].type);
    }
    // With every box answered the result is NoMessageBox, not the NotApplicable that an open box
    // gives for a button it lacks.
    EXPECT_EQ(act().answerMessageBox(platform::kIdOk), ActionResult::NoMessageBox);
}

TEST_F(MessageBoxTest, AnOwnedBoxDisablesItsOwnerWhileItWaits) {
    platform::Hwnd owner;
    int answer = 0;
    start([&](platform::System& system) {
        auto& w = system.windows();
        owner = w.createWindowEx(0, platform::kStaticClass, u"main", platform::kWsVisible, 0, 40,
                                 480, 548, {}, 0, {}, nullptr);
        answer = w.messageBox(owner, u"ERROR communicating with barcode", u"", platform::kMbOk);
        // Pumping on after the answer keeps the program and its owner window alive, so that the
        // owner's state can still be read below.
        return static_cast<std::uint32_t>(pump(w));
    });
    settle();
    EXPECT_FALSE(inspect().state(owner)->enabled);
    EXPECT_EQ(inspect().openMessageBox()->owner, owner);
    act().answerMessageBox(platform::kIdOk);
    settle();
    EXPECT_EQ(answer, platform::kIdOk);
    EXPECT_TRUE(inspect().state(owner)->enabled);
    EXPECT_EQ(inspect().foreground(), owner);
}

TEST_F(MessageBoxTest, AThreadWaitingForAnAnswerIsReportedAsSuch) {
    start([&](platform::System& system) {
        system.windows().messageBox({}, u"ERROR reading file", u"", platform::kMbOk);
        return 0u;
    });
    // The condition is never true, so the run can end only by the deadlock or by the ten second
    // limit; the status tells which.
    const auto result = sim.runUntil([] { return false; }, kernel::seconds(10));
    EXPECT_EQ(result.status, kernel::RunStatus::Deadlock);
    EXPECT_NE(result.report.find("messageBox (waiting for an answer"), std::string::npos)
        << result.report;
}

TEST_F(MessageBoxTest, BeepsAreRecordedInOrderWithTheirTimes) {
    start([&](platform::System& system) {
        system.windows().messageBeep(platform::kMbIconAsterisk);
        // The sleep passes in simulated time, which is why the second beep can be expected at
        // exactly 250 ms. The equal pair after it shows that repeated beeps are not merged.
        system.kernel().sleep(250);
        system.windows().messageBeep(platform::kMbIconExclamation);
        system.windows().messageBeep(platform::kMbIconExclamation);
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    const auto& beeps = inspect().beeps();
    ASSERT_EQ(beeps.size(), 3u);
    EXPECT_EQ(station(sim.handheld()).beeps().types(),
              (std::vector<std::uint32_t>{0x40, 0x30, 0x30}));
    EXPECT_EQ(beeps[0].time, 0u);
    EXPECT_EQ(beeps[1].time, millis(250));
    EXPECT_EQ(beeps[1].process, "ui-probe");
    // Beeps belong to the machine that made them: the other machine's list stays empty.
    EXPECT_TRUE(inspect(sim.pc()).beeps().empty());
}

}  // namespace
}  // namespace sim::ui::testing
