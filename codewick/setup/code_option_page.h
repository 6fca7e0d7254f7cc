#pragma once
// One page of the code options sheet: its bound controls from a table and, on two pages, a few
// exceptions. The page is set from the settings record when the sheet creates it and keeps no
// window handle and no refresh routine: a record changed later (a profile load) shows the next
// time the sheet opens.
#include <cstdint>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/page_exceptions.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

class CodeOptionPage {
public:
    // `exceptions` may be null.
    CodeOptionPage(platform::System& system, SettingChanges& changes,
                   const settings::SettingsRecord& record, const ControlBindings& bindings,
                   PageExceptions* exceptions = nullptr)
        : system_(system),
          controls_(system.windows(), changes, record, bindings),
          exceptions_(exceptions) {}
    CodeOptionPage(const CodeOptionPage&) = delete;
    CodeOptionPage& operator=(const CodeOptionPage&) = delete;

    static std::intptr_t CodeOptionPageProc(void* context, platform::Hwnd page,
                                            std::uint32_t message, platform::WParam wParam,
                                            platform::LParam lParam);

private:
    void initialise(platform::Hwnd page);
    bool command(platform::Hwnd page, int id);

    platform::System& system_;
    BoundControls controls_;
    PageExceptions* exceptions_;
};

}  // namespace codewick::setup
