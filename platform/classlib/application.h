#pragma once
// The application object of the desktop class library: one per running program, made by the
// program's entry. `run` calls the program's own initialisation; a program whose initialisation
// runs its one modal dialog returns false there, and no message loop follows.
#include <cstdint>

#include "platform/system.h"
#include "platform/windows.h"

namespace classlib {

class Application {
public:
    explicit Application(platform::System& system) : system_(system) {}
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The program's initialisation. True asks for a message loop until the main window ends.
    virtual bool InitInstance() = 0;

    // Runs the initialisation and, when it asks for one, the message loop; returns the exit code.
    std::uint32_t run();

    platform::System& system() { return system_; }
    const char16_t* commandLine() { return system_.commandLine(); }
    platform::Hwnd mainWindow() const { return mainWindow_; }
    void setMainWindow(platform::Hwnd window) { mainWindow_ = window; }

protected:
    // The library's own initialisation of the application; nothing to set up on this platform.
    bool initApplication() { return true; }
    // Lets dialogs hold embedded controls of other kinds; every control class is built in here.
    void enableControlContainer() {}

private:
    platform::System& system_;
    platform::Hwnd mainWindow_;
};

}  // namespace classlib
