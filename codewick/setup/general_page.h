#pragma once
// The General page: the scan engine's scan options (scan time, aiming crosshairs, decoding
// illumination and its brightness, pick list mode, consecutive read level). Each change is
// stored and sent to the engine at once; a busy engine puts the byte and the control back.
//
// The two lists show a value one above their index, so each keeps the index it last showed
// and a choice is sent only when it differs. The page keeps its window when initialised and
// registers its refresh routine, which sets every control from the record after a profile load.
#include <array>
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/general_help.h"
#include "codewick/setup/page_refresh.h"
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

class GeneralPage {
public:
    GeneralPage(platform::System& system, const GeneralPageParts& parts)
        : system_(system), parts_(parts), help_(system) {}
    GeneralPage(const GeneralPage&) = delete;
    GeneralPage& operator=(const GeneralPage&) = delete;

    static std::intptr_t GeneralPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam);

    // Sets every control from the settings record and reloads the list caches; nothing while
    // the page does not exist.
    void refresh();

private:
    // "No selection" in a list cache.
    static constexpr std::uint8_t kNoSelection = 0xFF;
    static constexpr std::size_t kListCount = 2;

    static void refreshFrom(void* context);
    void initialise(platform::Hwnd page);
    bool command(int id);
    void scanTimeArrow(int delta);
    void showScanTime();
    void listChanged(std::size_t list);

    platform::System& system_;
    GeneralPageParts parts_;
    GeneralHelp help_;
    platform::Hwnd page_ = platform::kNullHwnd;
    // Brightness and read level: the index each list showed last.
    std::array<std::uint8_t, kListCount> listCache_{kNoSelection, kNoSelection};
};

}  // namespace codewick::setup
