/*
 * Builds the pages and both sheets around one shared status line, one set of change routines and
 * one refresh object, then opens the sheets on request. A sheet knows its pages only by kind:
 * while it opens, it asks pageHandler() for each procedure and context. The page objects therefore
 * outlive any one opening of a sheet.
 */
#include "codewick/setup/setup_screens.h"

namespace codewick::setup {

namespace {

constexpr char16_t kPortraitQuestion[] =
    u"Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?";

}  // namespace

// Members are initialised in the order the class declares them, so statusLine_ and refresh_ exist
// before the objects that take them. Both sheets receive this object as their directory but ask it
// for pages only when opened, after construction. The callback given to the 1D page leads to
// codeOptionsSheet_, which is built later, so it must not run before the constructor ends.
SetupScreens::SetupScreens(platform::System& system, shell::CodewickApp& app,
                           settings::SettingsFeedback& feedback)
    : system_(system),
      changes_(system, app.record(), app.applier(), app.engineLock(), feedback, statusLine_),
      loadingBox_(system, app.applier()),
      userPage_(system, {app.record(), app.files(), app.scanButtonMapping(), refresh_, feedback,
                         statusLine_}),
      testPage_(system,
                {app.commands(), app.engineLock(), app.decodeReader(), app.codeTypeDisplay(),
                 app.scanRedirect(), app.record(), feedback, statusLine_}),
      generalPage_(system, {app.record(), changes_, app.applier(), refresh_, statusLine_}),
      codeOptionPages_(system, {app.record(), changes_, app.applier(), statusLine_, refresh_}),
      dataFormatPage_(system, {app.record(), app.applier(), refresh_, statusLine_}),
      codeTypes2DPage_(system, {app.record(), changes_, refresh_}),
      profilesPage_(system, {app.record(), app.files(), loadingBox_, refresh_,
                             app.scanButtonMapping(), feedback, statusLine_}),
      codeTypes1DPage_(system, {app.record(), changes_, app.applier(), refresh_, statusLine_,
                                platform::bind<&SetupScreens::openCodeOptionsSheet>(this)}),
      compositePostalPage_(system, {app.record(), changes_, refresh_}),
      setupSheet_(system, setupSheetLayout(), *this, statusLine_, app.scanRedirect()),
      codeOptionsSheet_(system, codeOptionsSheetLayout(), *this, statusLine_, app.scanRedirect()) {}

void SetupScreens::openSetupSheet(platform::Hwnd mainWindow) {
    platform::Windows& windows = system_.windows();
    // A screen of 320 by 240 asks first; 240 by 320, or a square one, goes straight to the sheet.
    // Any answer but OK leaves the sheet unopened.
    if (windows.getSystemMetrics(platform::kSmCxScreen) >
        windows.getSystemMetrics(platform::kSmCyScreen)) {
        if (windows.messageBox(mainWindow, kPortraitQuestion, u"", platform::kMbOkCancel) !=
            platform::kIdOk) {
            return;
        }
        platform::DevMode mode;
        // Only the members flagged in dmFields count, so the request changes the orientation and
        // leaves resolution and colour depth alone.
        mode.dmFields = platform::kDmDisplayOrientation;
        mode.dmDisplayOrientation = platform::kDmdo0;
        // Whatever the display answers, the sheet opens.
        windows.changeDisplaySettingsEx(nullptr, &mode, platform::kNullHwnd, 0, nullptr);
    }
    setupSheet_.open(mainWindow);
}

void SetupScreens::openCodeOptionsSheet(platform::Hwnd page) {
    codeOptionsSheet_.open(page);
}

// The eight code option kinds share one object, which needs the kind to tell them apart; the other
// pages have an object each. There is no default label, so a compiler can warn when a new kind has
// no case. A value outside the enumeration yields an empty handler.
PageHandler SetupScreens::pageHandler(PageKind kind) {
    switch (kind) {
        case PageKind::User:
            return userPage_.handler();
        case PageKind::Test:
            return platform::bind<&TestPage::TestPageProc>(&testPage_);
        case PageKind::General:
            return generalPage_.handler();
        case PageKind::Profiles:
            return platform::bind<&ProfilesPage::ProfilesPageProc>(&profilesPage_);
        case PageKind::CodeTypes1D:
            return codeTypes1DPage_.handler();
        case PageKind::CompositePostal:
            return compositePostalPage_.handler();
        case PageKind::DataFormat:
            return dataFormatPage_.handler();
        case PageKind::CodeTypes2D:
            return codeTypes2DPage_.handler();
        case PageKind::Code39:
        case PageKind::Code128:
        case PageKind::UpcEan1:
        case PageKind::UpcEan2:
        case PageKind::Interleaved:
        case PageKind::Msi:
        case PageKind::Codabar:
        case PageKind::Matrix25:
            return codeOptionPages_.handler(kind);
    }
    return {};
}

}  // namespace codewick::setup
