// Codewick's full-screen dialogs as the handheld's shell presents them: the main window, both
// setup sheets and the help dialog have no title bar or border of their own (their title and
// Done or X are in the task bar), so each sheet fills the screen below the task bar from its
// owner's client origin, and nothing of one lies off the screen in either orientation.
#include <gtest/gtest.h>

#include <vector>

#include "codewick/shell/codewick_program.h"
#include "kit/kit_simulation.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/window_station.h"
#include "tests/support/started_process.h"

namespace codewick::shell {
namespace {

using sim::kernel::seconds;

class FullScreenDialogsTest : public ::testing::Test {
public:
    ~FullScreenDialogsTest() override { sim.scheduler().killAll(); }

    void SetUp() override {
        codewick = talvik::testing::started(sim.handheld().startProcess(kCodewickImagePath, u""));
        ASSERT_NE(codewick, nullptr);
        sim.runUntil([&] { return op.control(1051).has_value(); }, seconds(30));
        sim.runUntilIdle(seconds(30));
        ASSERT_TRUE(op.control(1051).has_value());
    }

    // The top-level window that holds the control.
    platform::Hwnd windowOf(std::uint32_t id) {
        const auto control = op.control(id);
        if (!control) {
            return {};
        }
        sim::ui::WindowManager& windows = sim.handheld().windows().windows();
        return windows.topLevelOf(*windows.find(control->handle)).handle;
    }
    void act(const sim::ui::OperatorResult& result) {
        ASSERT_TRUE(result.ok()) << result.error();
        sim.runUntilIdle(seconds(10));
    }
    sim::ui::ShellState::Title taskBar() { return sim.handheld().windows().shell().title(); }

    kit::KitSimulation sim;
    sim::ui::Operator op{sim.handheld()};
    std::shared_ptr<sim::machines::Process> codewick;
};

TEST_F(FullScreenDialogsTest, SheetsAndTheHelpDialogFillTheScreenBelowTheTaskBar) {
    const auto main = op.window(windowOf(1051));
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->client.top, 40);  // no title bar: the client starts under the task bar
    EXPECT_EQ(main->client, main->rect);
    EXPECT_EQ(taskBar().text, u"Codewick");
    EXPECT_EQ(taskBar().button, sim::ui::TitleButton::Cancel);

    act(op.click(1051));
    const auto sheet = op.window(windowOf(1101));
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->rect, (platform::Rect{0, 40, 480, 640}));
    EXPECT_EQ(sheet->client, sheet->rect);
    EXPECT_EQ(taskBar().text, u"Barcode Setup");
    EXPECT_EQ(taskBar().button, sim::ui::TitleButton::Done);

    act(op.tab(1101, 2));
    act(op.click(1408));
    const auto help = op.window(op.foreground());
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->text, u"Code Types requiring multiple reads:");
    // 160 x 164 dialog units at the setup sheet's client origin.
    EXPECT_EQ(help->rect, (platform::Rect{0, 40, 480, 40 + 492}));
    EXPECT_EQ(help->client, help->rect);
    EXPECT_EQ(taskBar().text, u"Code Types requiring multiple reads:");
    act(op.done());

    act(op.tab(1101, 4));
    act(op.click(1621));
    const auto options = op.window(windowOf(2001));
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->rect, (platform::Rect{0, 40, 480, 640}));
    EXPECT_EQ(options->client, options->rect);
}

TEST_F(FullScreenDialogsTest, NothingOfASheetLiesOffTheScreenInLandscape) {
    act(op.click(1051));
    act(op.tab(1101, 2));
    act(op.click(1408));
    act(op.rotate(platform::kDmdo90));
    // The main window, both sheets and the help dialog: every window the shell presents full
    // screen lies within the turned screen.
    const platform::Rect screen{0, 0, 640, 480};
    sim::ui::WindowManager& windows = sim.handheld().windows().windows();
    int presented = 0;
    for (const platform::Hwnd h : op.windows()) {
        const sim::ui::Window* w = windows.find(h);
        if (w == nullptr || !w->shellPresented) {
            continue;
        }
        ++presented;
        const std::string name(w->text.begin(), w->text.end());
        EXPECT_GE(w->rect.left, screen.left) << name;
        EXPECT_GE(w->rect.top, screen.top) << name;
        EXPECT_LE(w->rect.right, screen.right) << name;
        EXPECT_LE(w->rect.bottom, screen.bottom) << name;
    }
    EXPECT_EQ(presented, 3);
    act(op.rotate(platform::kDmdo0));
    EXPECT_EQ(op.window(windowOf(1101))->rect.top, 40);
}

}  // namespace
}  // namespace codewick::shell
