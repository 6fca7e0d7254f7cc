#pragma once
// The Profiles page: saves the settings record under one of four profile names and loads a
// profile or the factory defaults. A load replaces every setting, makes it the last user's,
// sends it all to the engine under the loading box, refreshes the setup pages and re-binds the
// scan button. A load that cannot read its file changes nothing.
#include <cstdint>

#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/loading_box.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/status_line.h"
#include "codewick/shell/scan_button_mapping.h"
#include "platform/system.h"

namespace codewick::setup {

// The list's entries: 0 to 3 the profiles, 4 the factory defaults.
inline constexpr int kProfileCount = 4;
inline constexpr int kFactoryDefaultsEntry = 4;

struct ProfilesPageParts {
    settings::SettingsRecord& record;
    settings::SettingsFiles& files;
    LoadingBox& loadingBox;
    const PageRefresh& refresh;
    shell::ScanButtonMapping& mapping;
    settings::SettingsFeedback& feedback;
    const StatusLine& statusLine;
};

class ProfilesPage {
public:
    ProfilesPage(platform::System& system, const ProfilesPageParts& parts)
        : system_(system), parts_(parts) {}
    ProfilesPage(const ProfilesPage&) = delete;
    ProfilesPage& operator=(const ProfilesPage&) = delete;

    std::intptr_t ProfilesPageProc(platform::Hwnd page, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam);

private:
    void initialise(platform::Hwnd page);
    void selectionChanged(platform::Hwnd page);
    void save(platform::Hwnd page);
    void load(platform::Hwnd page);
    void showStatus(const char16_t* text);
    void report(platform::Hwnd page, const char16_t* text);

    platform::System& system_;
    ProfilesPageParts parts_;
    int selected_ = kFactoryDefaultsEntry;
};

}  // namespace codewick::setup
