#pragma once
// The User page: which of the four hardware keys is the scan button, how the scan button
// triggers, and which beeps and pictures report a scan. These bytes belong to the wedge, not
// to the scan engine: a change is stored, the key is re-bound when a key is picked, and
// LastUser.cfg is rewritten; nothing goes to the engine, so nothing can be refused as busy.
//
// The page keeps its window when initialised and registers its refresh routine, which sets
// every control from the settings record again after a profile load.
#include <cstdint>

#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/status_line.h"
#include "codewick/shell/scan_button_mapping.h"
#include "platform/system.h"

namespace codewick::setup {

struct UserPageParts {
    settings::SettingsRecord& record;
    settings::SettingsFiles& files;
    shell::ScanButtonMapping& mapping;
    PageRefresh& refresh;
    settings::SettingsFeedback& feedback;
    const StatusLine& statusLine;
};

class UserPage {
public:
    UserPage(platform::System& system, const UserPageParts& parts)
        : system_(system), parts_(parts) {}
    UserPage(const UserPage&) = delete;
    UserPage& operator=(const UserPage&) = delete;

    static std::intptr_t UserPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam);

    // Sets every control from the settings record; nothing while the page does not exist.
    void refresh();

private:
    static void refreshFrom(void* context);
    void initialise(platform::Hwnd page);
    // True when `id` is one of the page's controls and the command was handled.
    bool command(int id);
    void pickKey(std::uint32_t key);
    // Shows "Updating settings...", stores `value` at `field`, rewrites LastUser.cfg and shows
    // "Settings Updated.".
    void store(settings::Field field, std::uint8_t value);
    void showStatus(const char16_t* text);

    platform::System& system_;
    UserPageParts parts_;
    platform::Hwnd page_ = platform::kNullHwnd;
};

}  // namespace codewick::setup
