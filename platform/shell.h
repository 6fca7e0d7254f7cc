#pragma once
// The handheld's shell: its one-time control initialisation, menu bars, dialogs sized to the
// screen with a Done or X button in the title bar, the standard handlers of activation and
// setting changes, and full-screen windows.
//
// The title bar is the shell's task bar at the top of the screen: it shows the caption of the
// window in front and, for a dialog registered with kShidifDoneButton or kShidifCancelButton,
// its Done or X button. Pressing Done posts the dialog the command kIdOk, pressing X the
// command kIdCancel, as the user's tap does on the device.
//
// On the PC these calls fail with kErrorNotSupported.
#include <cstdint>

#include "platform/windows.h"

namespace platform {

// --- Menu bars ---
inline constexpr std::uint32_t kShcmbfEmptyBar = 0x0001;
inline constexpr std::uint32_t kShcmbfHidden = 0x0002;
inline constexpr std::uint32_t kShcmbfHideSipButton = 0x0004;

// The menu bar request. `cbSize` must be 36, the record's size on the device.
struct ShMenuBarInfo {
    std::uint32_t cbSize = 36;
    Hwnd hwndParent;
    std::uint32_t dwFlags = 0;
    std::uint32_t nToolBarId = 0;
    Module hInstRes;
    std::uint32_t nBmpId = 0;
    std::uint32_t cBmpImages = 0;
    Hwnd hwndMB;  // the new bar, filled in on success
    std::uint32_t clrBk = 0;
};

// --- Dialog initialisation ---
inline constexpr std::uint32_t kShidimFlags = 0x0001;

inline constexpr std::uint32_t kShidifDoneButton = 0x0001;
// Size the dialog to the screen below the task bar, leaving room for a menu bar.
inline constexpr std::uint32_t kShidifSizeDlg = 0x0002;
inline constexpr std::uint32_t kShidifSizeDlgFullScreen = 0x0004;
inline constexpr std::uint32_t kShidifSipDown = 0x0008;
// Size the dialog to the whole screen below the task bar.
inline constexpr std::uint32_t kShidifFullScreenNoMenuBar = 0x0010;
inline constexpr std::uint32_t kShidifEmptyMenu = 0x0020;
inline constexpr std::uint32_t kShidifWantScrollBar = 0x0040;
inline constexpr std::uint32_t kShidifCancelButton = 0x0080;

struct ShInitDlgInfo {
    std::uint32_t dwMask = kShidimFlags;
    Hwnd hDlg;
    std::uint32_t dwFlags = 0;
};

// --- Done button ---
inline constexpr std::uint32_t kShdbShow = 1;
inline constexpr std::uint32_t kShdbHide = 2;
inline constexpr std::uint32_t kShdbShowCancel = 3;

// --- Activation record ---
// The record the shell's handlers keep for a window; `cbSize` must be 12.
inline constexpr std::uint32_t kSaiSipUp = 0x1;
inline constexpr std::uint32_t kSaiSipOnDeactivation = 0x2;
inline constexpr std::uint32_t kSaiActive = 0x4;

struct ShActivateInfo {
    std::uint32_t cbSize = 12;
    Hwnd hwndLastFocus;
    std::uint32_t flags = 0;  // kSai...
};

// --- Full screen ---
inline constexpr std::uint32_t kShfsShowTaskBar = 0x0001;
inline constexpr std::uint32_t kShfsHideTaskBar = 0x0002;
inline constexpr std::uint32_t kShfsShowSipButton = 0x0004;
inline constexpr std::uint32_t kShfsHideSipButton = 0x0008;
inline constexpr std::uint32_t kShfsShowStartIcon = 0x0010;
inline constexpr std::uint32_t kShfsHideStartIcon = 0x0020;

class Shell {
public:
    virtual ~Shell() = default;

    // The shell's one-time control initialisation.
    virtual bool shInitExtraControls() = 0;
    // Creates a menu bar at the bottom of the screen, owned by `hwndParent`; destroyed with
    // destroyWindow or with its owner.
    virtual bool shCreateMenuBar(ShMenuBarInfo* info) = 0;
    // Sizes the dialog as its flags ask and puts the Done or X button in the title bar.
    virtual bool shInitDialog(ShInitDlgInfo* info) = 0;
    virtual bool shDoneButton(Hwnd window, std::uint32_t state) = 0;
    // The standard handlers; they keep the focus and input panel state in `info`.
    virtual bool shHandleWmActivate(Hwnd window, WParam wParam, LParam lParam, ShActivateInfo* info,
                                    std::uint32_t flags) = 0;
    virtual bool shHandleWmSettingChange(Hwnd window, WParam wParam, LParam lParam,
                                         ShActivateInfo* info) = 0;
    // kShfs... flags; hiding the task bar gives the window the whole screen.
    virtual bool shFullScreen(Hwnd window, std::uint32_t state) = 0;
};

}  // namespace platform
