#pragma once
// The 2D Code Types page: the two-dimensional symbologies on and off. PDF417, MicroPDF417,
// Maxicode and MicroQR are plain boxes, each sent at once; DataMatrix, QR Code and Aztec come
// as pairs of a normal and an inverse box over an enable and an inverse-mode setting, changed
// together under one hold of the engine lock (InversePairChange). The pairs are the page's own
// rules; it keeps its window and refreshes after a profile load as every bound page does.
#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_page.h"
#include "codewick/setup/page_directory.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

struct CodeTypes2DPageParts {
    settings::SettingsRecord& record;
    SettingChanges& changes;
    PageRefresh& refresh;
};

class CodeTypes2DPage final : private PageRules {
public:
    CodeTypes2DPage(platform::System& system, const CodeTypes2DPageParts& parts);
    CodeTypes2DPage(const CodeTypes2DPage&) = delete;
    CodeTypes2DPage& operator=(const CodeTypes2DPage&) = delete;

    PageHandler handler() { return page_.handler(); }

private:
    // Every pair shown from the record by the one display rule.
    void show(platform::Hwnd page) override;
    // Any command from either box of a pair.
    bool command(platform::Hwnd page, int id) override;

    platform::System& system_;
    CodeTypes2DPageParts parts_;
    BoundPage page_;
};

}  // namespace codewick::setup
