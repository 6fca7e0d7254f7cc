#pragma once
// The 1D Code Types page: the linear symbologies on and off and the inverse 1D mode, each sent
// at once, and "Options", which opens the code options sheet owned by this page.
//
// Its own rules: the GS1 DataBar box switches three settings with one parameter stream, and
// Code 39 and Trioptic Code 39 are never both on (Code39Coupling). The other boxes and the
// list are bindings. Lives with the setup screens; used on the user-interface thread.
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/bound_page.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "platform/context_procedure.h"
#include "platform/system.h"

namespace codewick::setup {

// What "Options" calls, with the page as the new sheet's owner.
using SheetOpener = platform::WithContext<void (*)(void* context, platform::Hwnd owner)>;

struct CodeTypes1DPageParts {
    settings::SettingsRecord& record;
    SettingChanges& changes;
    settings::SettingsApplier& applier;
    PageRefresh& refresh;
    const StatusLine& statusLine;
    SheetOpener openOptions;
};

class CodeTypes1DPage final : private PageRules {
public:
    CodeTypes1DPage(platform::System& system, const CodeTypes1DPageParts& parts);
    CodeTypes1DPage(const CodeTypes1DPage&) = delete;
    CodeTypes1DPage& operator=(const CodeTypes1DPage&) = delete;

    PageHandler handler() { return page_.handler(); }

private:
    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;
    void gs1DataBarClicked(platform::Hwnd page);

    platform::System& system_;
    CodeTypes1DPageParts parts_;
    // The boxes whose clicks are the page's own, shown from the record like the others.
    BoundControls ownBoxes_;
    BoundPage page_;
};

}  // namespace codewick::setup
