#pragma once
// The setup screens of one running Codewick: the setup sheet and the code options sheet, their
// pages, the status line target, the patterns pages change settings with, the loading box and
// the pages' refresh routines. Built once per run beside the application object, after it, and
// touched on the user-interface thread only.
#include "codewick/setup/code_option_pages.h"
#include "codewick/setup/code_types_1d_page.h"
#include "codewick/setup/code_types_2d_page.h"
#include "codewick/setup/composite_postal_page.h"
#include "codewick/setup/data_format_page.h"
#include "codewick/setup/general_page.h"
#include "codewick/setup/loading_box.h"
#include "codewick/setup/page_directory.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/profiles_page.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/setup_sheet.h"
#include "codewick/setup/status_line.h"
#include "codewick/setup/test_page.h"
#include "codewick/setup/user_page.h"
#include "codewick/shell/codewick_app.h"
#include "platform/system.h"

namespace codewick::setup {

class SetupScreens final : private PageDirectory {
public:
    // `feedback` is the settings feedback the application was given.
    SetupScreens(platform::System& system, shell::CodewickApp& app,
                 settings::SettingsFeedback& feedback);
    SetupScreens(const SetupScreens&) = delete;
    SetupScreens& operator=(const SetupScreens&) = delete;

    // The main window's "Barcode Setup": asks for portrait first on a landscape screen.
    void openSetupSheet(platform::Hwnd mainWindow);
    // The 1D Code Types page's "Options".
    void openCodeOptionsSheet(platform::Hwnd page);

    StatusLine& statusLine() { return statusLine_; }
    SettingChanges& changes() { return changes_; }
    PageRefresh& refresh() { return refresh_; }
    const SetupSheet& setupSheet() const { return setupSheet_; }
    const SetupSheet& codeOptionsSheet() const { return codeOptionsSheet_; }

private:
    PageHandler pageHandler(PageKind kind) override;

    platform::System& system_;
    StatusLine statusLine_;
    SettingChanges changes_;
    LoadingBox loadingBox_;
    PageRefresh refresh_;
    UserPage userPage_;
    TestPage testPage_;
    GeneralPage generalPage_;
    CodeOptionPages codeOptionPages_;
    DataFormatPage dataFormatPage_;
    CodeTypes2DPage codeTypes2DPage_;
    ProfilesPage profilesPage_;
    CodeTypes1DPage codeTypes1DPage_;
    CompositePostalPage compositePostalPage_;
    SetupSheet setupSheet_;
    SetupSheet codeOptionsSheet_;
};

}  // namespace codewick::setup
