// When a modal dialog first appears: one whose template has kWsVisible is on screen before its
// loop runs; one without it is shown when the loop first goes idle, after what its
// initialisation posted and after the sends of the threads it started, once only, even if it
// was hidden meanwhile, and not at all if it ended first.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;

constexpr std::uint32_t kPostedFromInit = platform::kWmApp + 1;
constexpr std::uint32_t kSentByWorker = platform::kWmApp + 2;

// What the dialog does with the message its initialisation posts.
enum class AtPosted { Nothing, Hide, End };

// The times the dialog procedure heard of being shown (kWmShowWindow with true).
int timesShown(const Recorder& dialog) {
    int n = 0;
    for (const Seen& s : dialog.of(platform::kWmShowWindow)) {
        n += s.wParam != 0 ? 1 : 0;
    }
    return n;
}

class ModalFirstShowTest : public UiFixture {
protected:
    // Starts a program that runs `box` modally with `dialog` as its procedure; `returned` is
    // set when the dialog has ended.
    void startModal(const platform::DialogTemplate& box, Recorder& dialog, bool* returned) {
        start([&box, &dialog, returned](platform::System& system) {
            dialog.system = &system;
            system.windows().dialogBoxIndirectParam(
                {}, box, {}, platform::onContext<&Recorder::dialogProc>, &dialog, 0);
            *returned = true;
            return 0u;
        });
    }

    const std::vector<platform::DialogItem> items_ = {
        item(platform::kClassAtomStatic, u"Working...", 100, platform::kSsCenter, 5, 5, 90, 10),
    };
};

struct FirstShowCase {
    const char* name;
    std::uint32_t style;
    AtPosted atPosted;
    bool visibleAtPosted;
    int showsAfter;
    bool visibleAfter;
};

void PrintTo(const FirstShowCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::uint32_t kFirstShowPopup = platform::kWsPopup | platform::kWsCaption;

const FirstShowCase kFirstShowCases[] = {
    {"ShownAtTheFirstIdle", kFirstShowPopup, AtPosted::Nothing, false, 1, true},
    {"ShownFromItsCreation", kFirstShowPopup | platform::kWsVisible, AtPosted::Nothing, true, 1, true},
    // The platform shows a modal dialog whatever its template says: a hide before the first idle
    // does not keep it hidden.
    {"HiddenBeforeTheFirstIdle", kFirstShowPopup, AtPosted::Hide, false, 1, true},
    {"EndedBeforeTheFirstIdle", kFirstShowPopup, AtPosted::End, false, 0, false},
};

class ModalFirstShowCaseTest : public ModalFirstShowTest,
                               public ::testing::WithParamInterface<FirstShowCase> {};

TEST_P(ModalFirstShowCaseTest, APostedMessageIsHandledBeforeTheFirstShowUnlessTheTemplateShowsIt) {
    const FirstShowCase& c = GetParam();
    const platform::DialogTemplate box = dialogOf(items_, c.style, 100, 40);
    Recorder dialog;
    std::optional<bool> visibleAtPosted;
    int showsAtPosted = -1;
    platform::Hwnd handle;
    bool returned = false;
    dialog.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam,
                         platform::LParam) -> std::optional<platform::LResult> {
        platform::Windows& windows = dialog.system->windows();
        if (m == platform::kWmInitDialog) {
            handle = h;
            windows.postMessage(h, kPostedFromInit, 0, 0);
        } else if (m == kPostedFromInit) {
            visibleAtPosted = windows.isWindowVisible(h);
            showsAtPosted = timesShown(dialog);
            if (c.atPosted == AtPosted::Hide) {
                windows.showWindow(h, platform::kSwHide);
            } else if (c.atPosted == AtPosted::End) {
                windows.endDialog(h, 3);
            }
            return 1;
        }
        return std::nullopt;
    };
    startModal(box, dialog, &returned);
    settle();
    ASSERT_TRUE(visibleAtPosted.has_value());
    EXPECT_EQ(*visibleAtPosted, c.visibleAtPosted);
    EXPECT_EQ(showsAtPosted, c.visibleAtPosted ? 1 : 0);
    EXPECT_EQ(timesShown(dialog), c.showsAfter);
    const auto state = inspect().state(handle);
    EXPECT_EQ(state.has_value() && state->visible, c.visibleAfter);
    EXPECT_EQ(returned, c.atPosted == AtPosted::End);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModalFirstShowCaseTest, ::testing::ValuesIn(kFirstShowCases),
                         [](const ::testing::TestParamInfo<FirstShowCase>& shown) {
                             return std::string(shown.param.name);
                         });

// A worker started by the initialisation talks to the dialog through sends while the dialog's
// loop waits for its first idle: every send is served with the dialog still hidden, and the
// dialog comes up only once the worker waits for something else. A hide the worker makes before
// then does not last; one made after the dialog came up does, since the dialog is shown once.
TEST_F(ModalFirstShowTest, TheDialogComesUpOnceItsWorkersSendsHaveStopped) {
    const platform::DialogTemplate box =
        dialogOf(items_, platform::kWsPopup | platform::kWsCaption, 100, 40);
    Recorder dialog;
    std::vector<bool> visibleAtSends;
    platform::Hwnd handle;
    dialog.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam,
                         platform::LParam) -> std::optional<platform::LResult> {
        if (m == platform::kWmInitDialog) {
            handle = h;
            spawn(*dialog.system, [&] {
                platform::Windows& windows = dialog.system->windows();
                for (int i = 0; i < 3; ++i) {
                    windows.sendMessage(handle, kSentByWorker, 0, 0);
                }
                windows.showWindow(handle, platform::kSwHide);
                dialog.system->kernel().sleep(100);
                windows.sendMessage(handle, kSentByWorker, 0, 0);
                windows.showWindow(handle, platform::kSwHide);
                dialog.system->kernel().sleep(100);
                windows.sendMessage(handle, kSentByWorker, 0, 0);
                return 0u;
            });
        } else if (m == kSentByWorker) {
            visibleAtSends.push_back(dialog.system->windows().isWindowVisible(h));
            return 1;
        }
        return std::nullopt;
    };
    bool returned = false;
    startModal(box, dialog, &returned);
    sim.runFor(millis(1));
    EXPECT_EQ(visibleAtSends, (std::vector<bool>{false, false, false}));
    ASSERT_TRUE(inspect().state(handle).has_value());
    EXPECT_TRUE(inspect().state(handle)->visible);
    EXPECT_EQ(timesShown(dialog), 1);

    sim.runFor(millis(300));
    EXPECT_EQ(visibleAtSends, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_FALSE(inspect().state(handle)->visible);
    EXPECT_EQ(timesShown(dialog), 1);
}

}  // namespace
}  // namespace sim::ui::testing
