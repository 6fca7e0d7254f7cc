#pragma once
// TalvikDesktop's application object: loads the language module its command line names and
// runs the installer dialog once; the program ends when the dialog does.
#include "platform/classlib/application.h"

namespace desktop {

class CDesktopApp final : public classlib::Application {
public:
    explicit CDesktopApp(platform::System& system) : Application(system) {}

    // Always false: no message loop follows the dialog.
    bool InitInstance() override;
};

}  // namespace desktop
