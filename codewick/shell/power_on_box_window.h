#pragma once
// The power-on box (template 130): a modal box, centred on the screen, that starts the start-up
// thread with the handle of its progress bar once it is on screen. The start-up thread drives it
// through the PowerOnBox calls, each a message sent to the box or its bar, which the
// user-interface thread serves from the box's modal loop; the box ends on its close message.
#include "codewick/shell/power_on_box.h"
#include "platform/kernel.h"
#include "platform/windows.h"

namespace codewick::shell {

class PowerOnBoxWindow final : public PowerOnBox {
public:
    PowerOnBoxWindow(platform::Kernel& kernel, platform::Windows& windows)
        : kernel_(kernel), windows_(windows) {}

    // The thread the box starts when it opens.
    void setStartupThread(platform::ThreadStart start, void* argument) {
        start_ = start;
        argument_ = argument;
    }
    // Runs the box modally, owned by `owner`, until the start-up thread closes it.
    void run(platform::Hwnd owner);
    platform::Hwnd handle() const { return box_; }

    void setStatusText(const char16_t* text) override;
    void setProgressRange(int low, int high) override;
    void setProgressStep(int step) override;
    void setProgressPosition(int position) override;
    void stepIt() override;
    void bringBoxToForeground() override;
    void hide() override;
    void close() override;

private:
    std::intptr_t PowerOnBoxProc(platform::Hwnd box, std::uint32_t message, platform::WParam wParam,
                                 platform::LParam lParam);
    void initialise(platform::Hwnd box);
    // Once, when the box first appears.
    void startStartupThread();

    platform::Kernel& kernel_;
    platform::Windows& windows_;
    platform::ThreadStart start_ = nullptr;
    void* argument_ = nullptr;
    bool started_ = false;
    platform::Hwnd box_;
    platform::Hwnd bar_;
};

}  // namespace codewick::shell
