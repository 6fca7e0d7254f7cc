#pragma once
// The handheld's shell calls on a desktop, which has none of that shell: each does the nearest
// desktop thing.
//
// - shInitExtraControls: the desktop has no extra shell controls to register: true.
// - shCreateMenuBar: an empty bar is a plain window of the shell's bar class ("menu_worker"),
//   owned by the caller's window, across the bottom of the screen at the handheld's bar height
//   (26 pixels at 96 dots per inch, in proportion at others), shown without activation unless
//   asked hidden. Menu bars with buttons or menus (no kShcmbfEmptyBar) are refused with
//   kErrorNotSupported: the desktop has no such bar.
// - shInitDialog: the sizing flags size the dialog to the desktop's work area (the handheld's
//   screen below its task bar), less a menu bar's height unless kShidifFullScreenNoMenuBar.
//   The desktop shows no shell title bar with a Done or X button, so the dialog gets a title
//   bar of its own (caption and system menu) whose close box does what the shell's button
//   does: it posts kIdOk for Done, kIdCancel for X.
// - shDoneButton: switches that close box between Done (kIdOk), X (kIdCancel) and none
//   (greyed).
// - shHandleWmActivate: keeps the last focused control in the record when the window is
//   deactivated and gives it the focus back when it is activated, as the shell's handler does;
//   there is no input panel to show or hide.
// - shHandleWmSettingChange: sizes a dialog set up with shInitDialog again after a change of the
//   screen or of the work area.
// - shFullScreen: hiding the task bar gives the window the whole screen, without a frame of its
//   own (a desktop gives a top-level window that is no pop-up a caption and border, which a
//   handheld's full-screen window does not have), and keeps it above other windows, the
//   desktop's task bar included; showing it again takes the window out of the topmost band.
//   The input panel button and the start icon have no desktop counterpart.
#include <windows.h>

#include "platform/shell.h"

namespace win32 {

class ShellService final : public platform::Shell {
public:
    bool shInitExtraControls() override;
    bool shCreateMenuBar(platform::ShMenuBarInfo* info) override;
    bool shInitDialog(platform::ShInitDlgInfo* info) override;
    bool shDoneButton(platform::Hwnd window, std::uint32_t state) override;
    bool shHandleWmActivate(platform::Hwnd window, platform::WParam wParam, platform::LParam lParam,
                            platform::ShActivateInfo* info, std::uint32_t flags) override;
    bool shHandleWmSettingChange(platform::Hwnd window, platform::WParam wParam,
                                 platform::LParam lParam, platform::ShActivateInfo* info) override;
    bool shFullScreen(platform::Hwnd window, std::uint32_t state) override;

private:
    static void sizeDialog(HWND dialog, std::uint32_t flags);
};

}  // namespace win32
