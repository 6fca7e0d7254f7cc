#pragma once
// A page of a setup sheet made of bound controls, with the life of every settings page
// (page_skeleton.h); the pages of the code options sheet have no refresh routine: they show the
// record as it is when the sheet is made. Each command and up-down arrow goes to its bindings.
// A page with controls of its own gives PageRules, which see every command first.
//
// Used on the user-interface thread; the refresh does nothing while the page does not exist.
#include <cstdint>
#include <optional>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/page_skeleton.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

struct BoundPageParts {
    const settings::SettingsRecord& record;
    SettingChanges& changes;
    PageRefresh& refresh;
};

class BoundPage final : public PageSkeleton {
public:
    BoundPage(platform::System& system, const BoundPageParts& parts,
              std::optional<RefreshedPage> slot, const ControlBindings& bindings,
              PageRules* rules = nullptr)
        : PageSkeleton(system, parts.refresh, slot),
          controls_(system.windows(), parts.changes, parts.record, bindings),
          rules_(rules) {}

private:
    void addItems(platform::Hwnd page) override;
    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;
    void notify(platform::Hwnd page, const platform::NmHdr* header) override;

    BoundControls controls_;
    PageRules* rules_;
};

}  // namespace codewick::setup
