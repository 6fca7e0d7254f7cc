#pragma once
// The General page: the scan engine's scan options (scan time, aiming crosshairs, decoding
// illumination and its brightness, pick list mode, consecutive read level). Each change is
// stored and sent to the engine at once; a busy engine puts the byte and the control back.
//
// The two lists show a value one above their index, so each keeps the index it last showed
// and a choice is sent only when it differs. Its life is every settings page's
// (page_skeleton.h): its refresh routine sets every control from the record after a profile
// load and reloads the list caches.
#include <array>
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/general_help.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/page_skeleton.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

struct GeneralPageParts {
    settings::SettingsRecord& record;
    SettingChanges& changes;
    settings::SettingsApplier& applier;
    PageRefresh& refresh;
    const StatusLine& statusLine;
};

class GeneralPage final : public PageSkeleton {
public:
    GeneralPage(platform::System& system, const GeneralPageParts& parts)
        : PageSkeleton(system, parts.refresh, RefreshedPage::General),
          parts_(parts),
          help_(system) {}

private:
    // "No selection" in a list cache.
    static constexpr std::uint8_t kNoSelection = 0xFF;
    static constexpr std::size_t kListCount = 2;

    void addItems(platform::Hwnd page) override;
    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;
    void notify(platform::Hwnd page, const platform::NmHdr* header) override;
    void scanTimeArrow(platform::Hwnd page, int delta);
    void showScanTime(platform::Hwnd page);
    void listChanged(platform::Hwnd page, std::size_t list);

    GeneralPageParts parts_;
    GeneralHelp help_;
    // Brightness and read level: the index each list showed last.
    std::array<std::uint8_t, kListCount> listCache_{kNoSelection, kNoSelection};
};

}  // namespace codewick::setup
