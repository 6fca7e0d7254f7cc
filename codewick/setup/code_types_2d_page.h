#pragma once
// The 2D Code Types page: the two-dimensional symbologies on and off. PDF417, MicroPDF417,
// Maxicode and MicroQR are plain boxes, each sent at once; DataMatrix, QR Code and Aztec come
// as pairs of a normal and an inverse box over an enable and an inverse-mode setting, changed
// together under one hold of the engine lock (InversePairChange).
//
// The page keeps its window when initialised and registers its refresh routine, which sets
// every box from the settings record after a profile load.
#include <cstdint>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

struct CodeTypes2DPageParts {
    settings::SettingsRecord& record;
    SettingChanges& changes;
    PageRefresh& refresh;
};

class CodeTypes2DPage {
public:
    CodeTypes2DPage(platform::System& system, const CodeTypes2DPageParts& parts);
    CodeTypes2DPage(const CodeTypes2DPage&) = delete;
    CodeTypes2DPage& operator=(const CodeTypes2DPage&) = delete;

    static std::intptr_t CodeTypes2DPageProc(void* context, platform::Hwnd page,
                                             std::uint32_t message, platform::WParam wParam,
                                             platform::LParam lParam);

    // Sets every box from the settings record; nothing while the page does not exist.
    void refresh();

private:
    static void refreshFrom(void* context);
    void initialise(platform::Hwnd page);
    bool command(int id);

    platform::System& system_;
    CodeTypes2DPageParts parts_;
    BoundControls plainBoxes_;
    platform::Hwnd page_ = platform::kNullHwnd;
};

}  // namespace codewick::setup
