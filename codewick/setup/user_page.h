#pragma once
// The User page: which of the four hardware keys is the scan button, how the scan button
// triggers, and which beeps and pictures report a scan. These bytes belong to the wedge, not
// to the scan engine: a change is stored, the key is re-bound when a key is picked, and
// LastUser.cfg is rewritten; nothing goes to the engine, so nothing can be refused as busy.
//
// Its life is every settings page's (page_skeleton.h): its refresh routine sets every control
// from the settings record again after a profile load.
#include <cstdint>

#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/page_skeleton.h"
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

class UserPage final : public PageSkeleton {
public:
    UserPage(platform::System& system, const UserPageParts& parts)
        : PageSkeleton(system, parts.refresh, RefreshedPage::User), parts_(parts) {}

private:
    void show(platform::Hwnd page) override;
    // True when `id` is one of the page's controls and the command was handled.
    bool command(platform::Hwnd page, int id) override;
    void pickKey(platform::Hwnd page, std::uint32_t key);
    // Shows "Updating settings...", stores `value` at `field`, rewrites LastUser.cfg and shows
    // "Settings Updated.".
    void store(settings::Field field, std::uint8_t value);
    void showStatus(const char16_t* text);

    UserPageParts parts_;
};

}  // namespace codewick::setup
