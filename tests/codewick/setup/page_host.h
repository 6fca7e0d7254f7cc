#pragma once
// Codewick's application object without its own windows, with the change patterns and a status
// line, hosting one test page: the dialog template 100 of the test program's own resources.
// A test program derives from it and gives the page's procedure.
#include <cstdint>

#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "codewick/shell/codewick_app.h"
#include "codewick/shell/window_text_feedback.h"
#include "platform/system.h"

namespace codewick::setup::testing {

class PageHost {
public:
    explicit PageHost(platform::System& system)
        : system_(system),
          feedback_(system.windows()),
          app_(system, userInterface()),
          changes_(system, app_.record(), app_.applier(), app_.engineLock(), feedback_,
                   statusLine_) {}

    // Brings the engine up, starts the scan thread, opens the page and runs its messages.
    std::uint32_t run(platform::DialogProc page, void* context) {
        if (!app_.startUp()) {
            return 1;
        }
        app_.startScanThread();
        platform::Windows& windows = system_.windows();
        windows.createDialogParam(platform::kOwnModule, std::uint16_t{100}, platform::kNullHwnd,
                                  page, context, 0);
        platform::Msg msg;
        while (windows.getMessage(&msg, platform::kNullHwnd, 0, 0) > 0) {
            windows.dispatchMessage(&msg);
        }
        return 0;
    }

protected:
    platform::System& system_;
    shell::WindowTextFeedback feedback_;
    shell::CodewickApp app_;
    StatusLine statusLine_;
    SettingChanges changes_;

private:
    shell::CodewickUserInterface userInterface() {
        shell::CodewickUserInterface ui;
        ui.settingsFeedback = &feedback_;
        return ui;
    }
};

}  // namespace codewick::setup::testing
