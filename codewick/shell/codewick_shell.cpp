/*
 * Brings the program up with its windows and runs the message loop. Start-up goes in a fixed
 * order: a running instance is looked for, the wedge window is created, the power-on box runs, and
 * only with the run flag still set do the scan thread and the main window follow. A refusal before
 * that point ends the program with code 0 and no message loop.
 */
#include "codewick/shell/codewick_shell.h"

#include "codewick/resources/resource.h"
#include "codewick/shell/start_minimized.h"
#include "platform/context_procedure.h"

namespace codewick::shell {

// The box, pictures, texts and test page must be declared before app_, which is handed pointers to
// them. The box gets its thread only here, because the thread object belongs to app_ and is built
// later.
CodewickShell::CodewickShell(platform::System& system)
    : system_(system),
      box_(system.kernel(), system.windows()),
      pictures_(system.windows()),
      texts_(system.windows()),
      testPage_(system.windows()),
      app_(system, userInterface(*this)),
      setup_(system, app_, texts_),
      wedge_(system, app_),
      main_(system, app_, setup_) {
    box_.setStartupThread(platform::onContext<&StartupThread::run>, &app_.startupThread());
}

CodewickUserInterface CodewickShell::userInterface(CodewickShell& shell) {
    CodewickUserInterface ui;
    ui.powerOnBox = &shell.box_;
    ui.settingsFeedback = &shell.texts_;
    ui.scanFeedback = &shell.pictures_;
    ui.textControls = &shell.texts_;
    ui.testPage = &shell.testPage_;
    return ui;
}

std::uint32_t CodewickShell::winMain(int showCommand) {
    if (!initInstance(showCommand)) {
        return 0;
    }
    platform::Windows& windows = system_.windows();
    platform::Msg msg;
    while (windows.getMessage(&msg, platform::kNullHwnd, 0, 0) > 0) {
        windows.translateMessage(&msg);
        windows.dispatchMessage(&msg);
    }
    return static_cast<std::uint32_t>(msg.wParam);
}

bool CodewickShell::initInstance(int showCommand) {
    platform::Windows& windows = system_.windows();
    system_.shell().shInitExtraControls();
    system_.resources().loadString(platform::kOwnModule, IDS_TITLE, title_, kNameCapacity);
    system_.resources().loadString(platform::kOwnModule, IDS_CLASS_NAME, className_, kNameCapacity);

    const platform::Hwnd running = windows.findWindow(className_, title_);
    if (running.valid()) {
        // The lowest bit asks for the most recently active window the running instance owns.
        windows.setForegroundWindow(platform::Hwnd{running.value | 1u});
        return false;
    }
    if (wedge_.registerClass(className_) == 0) {
        return false;
    }
    const platform::Hwnd wedge = wedge_.create(className_, title_);
    if (!wedge.valid()) {
        return false;
    }
    // This path does not go through startUp, so the paths are built here, before the box runs the
    // start-up thread.
    app_.files().buildPaths();
    // Set before the start-up runs: without a wedge window a close request would only signal the
    // exit event, which this message loop does not wait on.
    app_.setWedgeWindow(wedge);

    box_.run(wedge);
    if (app_.runFlag() == 0) {
        app_.pod().PowerDownBarcodePod();
        return false;
    }
    app_.startScanThread();
    windows.setWindowLong(wedge, platform::kGwlStyle, 0);
    const platform::Hwnd mainWindow = main_.create(wedge);
    windows.showWindow(wedge, showCommand);
    windows.updateWindow(wedge);
    windows.showWindow(mainWindow, platform::kSwShow);
    windows.setForegroundWindow(mainWindow);
    if (startMinimized(system_.registry())) {
        windows.showWindow(mainWindow, platform::kSwMinimize);
    }
    return true;
}

}  // namespace codewick::shell
