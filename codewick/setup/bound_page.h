#pragma once
// A page of a setup sheet made of bound controls: on initialisation it places itself in the
// tab control, keeps its window, fills its lists, registers its refresh routine (the pages of
// the code options sheet have none: they show the record as it is when the sheet is made) and
// shows the settings record; each command and up-down arrow goes to its bindings. A page with
// controls of its own gives PageRules, which see every command first.
//
// Used on the user-interface thread; the refresh does nothing while the page does not exist.
#include <cstdint>
#include <optional>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/page_directory.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

struct BoundPageParts {
    const settings::SettingsRecord& record;
    SettingChanges& changes;
    PageRefresh& refresh;
};

class BoundPage {
public:
    BoundPage(platform::System& system, const BoundPageParts& parts,
              std::optional<RefreshedPage> slot, const ControlBindings& bindings,
              PageRules* rules = nullptr)
        : system_(system),
          refresh_(parts.refresh),
          slot_(slot),
          controls_(system.windows(), parts.changes, parts.record, bindings),
          rules_(rules) {}
    BoundPage(const BoundPage&) = delete;
    BoundPage& operator=(const BoundPage&) = delete;

    static std::intptr_t BoundPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam);

    PageHandler handler() { return {&BoundPage::BoundPageProc, this}; }
    // Sets every control from the settings record; nothing while the page does not exist.
    void refresh();

private:
    static void refreshFrom(void* context);
    void initialise(platform::Hwnd page);

    platform::System& system_;
    PageRefresh& refresh_;
    std::optional<RefreshedPage> slot_;
    BoundControls controls_;
    PageRules* rules_;
    platform::Hwnd page_ = platform::kNullHwnd;
};

}  // namespace codewick::setup
