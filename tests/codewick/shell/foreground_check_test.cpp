// A long-running box stays behind the device's welcome screen: the check sees the screen by the
// class of the foreground window's parent.
#include <gtest/gtest.h>

#include "codewick/shell/foreground_check.h"
#include "kit/kit_simulation.h"
#include "platform/context_procedure.h"
#include "tests/support/program_runner.h"

namespace codewick::shell {
namespace {

platform::LResult plainWindow(platform::Windows& windows, platform::Hwnd window,
                              std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) {
    return windows.defWindowProc(window, message, wParam, lParam);
}

// Registers a class and makes a visible pop-up of it, owned by `owner` when given.
platform::Hwnd popUp(platform::Windows& windows, const char16_t* className, platform::Hwnd owner) {
    platform::WindowClass windowClass;
    windowClass.procedure = platform::onContext<&plainWindow>;
    windowClass.context = &windows;
    windowClass.className = className;
    windows.registerClass(windowClass);
    return windows.createWindowEx(0, className, u"", platform::kWsPopup | platform::kWsVisible, 0,
                                  0, 100, 100, owner, 0, {}, nullptr);
}

TEST(ForegroundCheck, WelcomeScreenInFrontKeepsBoxesBehind) {
    talvik::testing::ProgramRunner<kit::KitSimulation> runner;
    bool beforeWelcome = false, withWelcome = true, afterWelcome = false;
    runner.run([&](platform::System& system) {
        platform::Windows& windows = system.windows();
        const platform::Hwnd other = popUp(windows, u"NotesWindow", {});
        beforeWelcome = mayTakeForeground(windows);
        const platform::Hwnd welcome = popUp(windows, u"WELCOMESCREEN", {});
        const platform::Hwnd page = popUp(windows, u"WelcomePage", welcome);
        windows.setForegroundWindow(page);
        withWelcome = mayTakeForeground(windows);
        windows.setForegroundWindow(other);
        afterWelcome = mayTakeForeground(windows);
        return 0u;
    });
    EXPECT_TRUE(beforeWelcome);
    EXPECT_FALSE(withWelcome);
    EXPECT_TRUE(afterWelcome);
}

}  // namespace
}  // namespace codewick::shell
