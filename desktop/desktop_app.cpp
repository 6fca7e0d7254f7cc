#include "desktop/desktop_app.h"

#include <memory>
#include <new>

#include "desktop/desktop_dlg.h"
#include "desktop/language_module.h"

namespace desktop {

bool CDesktopApp::InitInstance() {
    platform::Windows& windows = system().windows();
    const platform::InitCommonControlsEx controls{8, platform::kIccWin95Classes};
    windows.initCommonControlsEx(&controls);
    if (!initApplication()) {
        return false;
    }
    enableControlContainer();

    // A code that is no plain code names no module: the program ends as for a missing one.
    ModuleName moduleName;
    if (!buildLanguageModuleName(commandLine(), moduleName)) {
        return false;
    }
    const platform::Module languageModule = system().libraries().loadLibrary(moduleName);
    if (!languageModule.valid()) {
        return false;
    }
    // The dialog holds the 256 KiB copy buffer through its link: made once, for the whole run.
    std::unique_ptr<CDesktopDlg> dialog(new (std::nothrow) CDesktopDlg(system(), languageModule));
    if (dialog == nullptr) {
        return false;
    }
    dialog->doModal();
    // The module stays loaded until the program ends.
    return false;
}

}  // namespace desktop
