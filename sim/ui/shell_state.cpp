/*
 * Answers the handheld shell's calls against the window station: creates menu bars, sizes dialogs,
 * keeps the title bar button, carries focus across activation and records full-screen requests.
 * Calls leave their results as fields on the station's windows (shellFlags, shellPresented,
 * titleButton, fullScreenState), and the queries at the end work out the task bar's look from
 * those fields on demand, so nothing is cached here. initDialog must come before size can have any
 * effect, since size obeys the flags stored there. Where a test fault can strike, it is taken
 * after the arguments are checked.
 */
#include "sim/ui/shell_state.h"

#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {
// The exact cbSize values the calls below demand. A struct with another size is refused before its
// other fields are read.
constexpr std::uint32_t kMenuBarInfoSize = 36;
constexpr std::uint32_t kActivateInfoSize = 12;
}  // namespace

// Decides whether this request fails, and uses up one planned failure if so. A counter of 2 fails
// two requests, then stays at 0 and lets the rest through; kAlways is tested first and never
// counted down, so it lasts until someone resets it.
bool ShellState::takeFault(std::int32_t& counter) {
    if (counter == ShellFaults::kAlways) {
        return true;
    }
    if (counter > 0) {
        --counter;
        return true;
    }
    return false;
}

// Counts the calls and always succeeds; the count is read back through extraControlsInitialised.
bool ShellState::initExtraControls() {
    ++extraControls_;
    return true;
}

kernel::Win32Result<void> ShellState::createMenuBar(kernel::SimThread& self,
                                                    platform::ShMenuBarInfo* info) {
    if (info == nullptr || info->cbSize != kMenuBarInfoSize) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    // The parent must exist before the fault is consulted, so a call with bad arguments does not
    // use up a planned failure.
    if (station_.windows().find(info->hwndParent) == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    if (takeFault(faults_.menuBars)) {
        return host::fail(platform::kErrorNotEnoughMemory);
    }
    const Display& display = station_.display();
    const std::int32_t height = display.profile().menuBarHeight;
    CreateRequest request;
    request.windowClass = &station_.classes().builtIn(BuiltIn::MenuBar);
    request.style = platform::kWsPopup;
    request.x = 0;
    // The bar spans the bottom edge: on a display 640 high with a 52-high bar, y is 588.
    // screenChanged repeats this placement after a turn, so the two must agree.
    request.y = display.height() - height;
    request.width = display.width();
    request.height = height;
    request.parent = info->hwndParent;
    request.instance = info->hInstRes;
    const auto made = station_.windows().create(self, request);
    if (!made) {
        return made.failure();
    }
    Window* bar = *made;
    // A hidden bar is still created and its handle returned; it is only left unshown. Otherwise it
    // is shown without activation, so the program's window stays the active one.
    if ((info->dwFlags & platform::kShcmbfHidden) == 0) {
        station_.placement().show(*bar, platform::kSwShowNa);
    }
    // Written only on success; on the failure paths the caller's hwndMB keeps its old value.
    info->hwndMB = bar->handle;
    return {};
}

kernel::Win32Result<void> ShellState::initDialog(platform::ShInitDlgInfo* info) {
    // dwFlags counts only when the mask announces it, and without flags there is nothing to do, so
    // such a call is an error.
    if (info == nullptr || (info->dwMask & platform::kShidimFlags) == 0) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    Window* w = station_.windows().find(info->hDlg);
    if (w == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    // Stored before size runs below, because size takes its orders from shellFlags and not from
    // `info`. handleSettingChange relies on the same copy later.
    w->shellFlags = info->dwFlags;
    station_.painting().changed();
    // The mark also steers title, which looks for the nearest presented window, and screenChanged,
    // which refits presented windows. Child dialogs are left out, as is any machine without the
    // handheld shell.
    if (station_.display().profile().handheldShell && !w->isChild()) {
        w->shellPresented = true;  // a full-screen dialog: no title bar or border of its own
    }
    // Done wins when both flags are given. With neither, the button the window already had stays.
    if ((info->dwFlags & platform::kShidifDoneButton) != 0) {
        w->titleButton = TitleButton::Done;
    } else if ((info->dwFlags & platform::kShidifCancelButton) != 0) {
        w->titleButton = TitleButton::Cancel;
    }
    size(info->hDlg);
    return {};
}

// Fits the window to the work area, less the menu bar's strip unless the flags say there is none.
// It does nothing for an unknown window or one whose stored flags ask for no sizing, so callers
// need not check first.
void ShellState::size(platform::Hwnd window) {
    Window* w = station_.windows().find(window);
    if (w == nullptr) {
        return;
    }
    const std::uint32_t flags = w->shellFlags;
    constexpr std::uint32_t kSizing = platform::kShidifSizeDlg |
                                      platform::kShidifSizeDlgFullScreen |
                                      platform::kShidifFullScreenNoMenuBar;
    if ((flags & kSizing) == 0) {
        return;
    }
    platform::Rect area = station_.display().workArea();
    // With a work area ending at 640 and a 52-high menu bar, the dialog ends at 588. The
    // no-menu-bar flag wins over the other sizing flags and keeps the full 640.
    if ((flags & platform::kShidifFullScreenNoMenuBar) == 0) {
        area.bottom -= station_.display().profile().menuBarHeight;
    }
    // Goes through placement, unlike the direct writes in screenChanged, and leaves z-order and
    // activation as they were.
    station_.placement().setPos(*w, {}, area.left, area.top, area.width(), area.height(),
                                platform::kSwpNoZOrder | platform::kSwpNoActivate);
}

// Changes the button alone: size, flags and presentation stay. An unknown state is refused with
// the window untouched.
kernel::Win32Result<void> ShellState::doneButton(platform::Hwnd window, std::uint32_t state) {
    Window* w = station_.windows().find(window);
    if (w == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    switch (state) {
        case platform::kShdbShow:
            w->titleButton = TitleButton::Done;
            station_.painting().changed();
            return {};
        case platform::kShdbHide:
            w->titleButton = TitleButton::None;
            station_.painting().changed();
            return {};
        case platform::kShdbShowCancel:
            w->titleButton = TitleButton::Cancel;
            station_.painting().changed();
            return {};
        default:
            return host::fail(platform::kErrorInvalidParameter);
    }
}

// Remembers the focused control when a window is deactivated and gives the focus back when it is
// activated. The memory lives in the caller's `info`, so the program must pass the same struct to
// both calls and keep it between them.
kernel::Win32Result<void> ShellState::handleActivate(platform::Hwnd window, platform::WParam wParam,
                                                     platform::ShActivateInfo* info) {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(window);
    // Checked before the window, so a bad struct gives the parameter error even when the handle is
    // bad too.
    if (info == nullptr || info->cbSize != kActivateInfoSize) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    if (w == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    // Only the low word tells the activation state; in WM_ACTIVATE the high word carries the
    // minimised state.
    if (platform::loWord(wParam) == platform::kWaInactive) {
        Window* f = windows.find(windows.focus);
        // Focus outside this window is not its own to restore, so null is stored then, which also
        // clears a handle left from an earlier round.
        info->hwndLastFocus =
            f != nullptr && windows.isAncestor(*w, *f) ? f->handle : platform::kNullHwnd;
        info->flags &= ~platform::kSaiActive;
        return {};
    }
    info->flags |= platform::kSaiActive;
    // The control may have been destroyed, moved elsewhere or disabled since it was saved. In
    // those cases the focus stays where it is and the call still succeeds.
    if (Window* last = windows.find(info->hwndLastFocus);
        last != nullptr && windows.isAncestor(*w, *last) && windows.enabled(*last)) {
        bool ok = false;
        station_.placement().setFocus(last->threadId, last, &ok);
    }
    return {};
}

kernel::Win32Result<void> ShellState::handleSettingChange(platform::Hwnd window,
                                                          platform::WParam wParam,
                                                          platform::ShActivateInfo* info) {
    if (info == nullptr || info->cbSize != kActivateInfoSize) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    if (station_.windows().find(window) == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    // Other settings do not affect the layout and count as success. For the two that do, size
    // reapplies the flags stored by initDialog.
    if (wParam == platform::kSettingChangeReset || wParam == platform::kSpiSetWorkArea) {
        size(window);
    }
    return {};
}

// fullScreenState holds hide bits only, so zero means everything shows. A show request clears the
// matching hide bit, and a pair that `state` does not mention keeps its setting.
kernel::Win32Result<void> ShellState::fullScreen(platform::Hwnd window, std::uint32_t state) {
    Window* w = station_.windows().find(window);
    if (w == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    if (takeFault(faults_.fullScreen)) {
        return host::fail(platform::kErrorNotEnoughMemory);
    }
    struct Pair {
        std::uint32_t show;
        std::uint32_t hide;
    };
    constexpr Pair kPairs[] = {
        {platform::kShfsShowTaskBar, platform::kShfsHideTaskBar},
        {platform::kShfsShowSipButton, platform::kShfsHideSipButton},
        {platform::kShfsShowStartIcon, platform::kShfsHideStartIcon},
    };
    for (const Pair& p : kPairs) {
        // Hide wins if both bits of a pair are set. For example, show task bar with hide SIP
        // button clears the first hide bit and sets the second, leaving the start icon alone.
        if ((state & p.hide) != 0) {
            w->fullScreenState |= p.hide;
        } else if ((state & p.show) != 0) {
            w->fullScreenState &= ~p.hide;
        }
    }
    station_.painting().changed();
    return {};
}

// Must run once the display already reports its new size, as only the old work area is passed in.
// Windows that are neither menu bars nor presented are left alone.
void ShellState::screenChanged(const platform::Rect& before) {
    WindowManager& windows = station_.windows();
    const Display& display = station_.display();
    const std::int32_t height = display.profile().menuBarHeight;
    const platform::Rect work = display.workArea();
    for (platform::Hwnd h : std::vector<platform::Hwnd>(windows.zOrder())) {
        Window* w = windows.find(h);
        if (w == nullptr) {
            continue;
        }
        // These are the shell's own moves, with no procedure of a program to tell.
        if (w->windowClass->builtIn == BuiltIn::MenuBar) {
            w->rect = {0, display.height() - height, display.width(), display.height()};
        } else if (w->shellPresented) {
            platform::Rect& r = w->rect;
            // An exact match with the old area is what counts as having filled it. A dialog sized
            // to leave room for a menu bar does not match and takes the shifting path below.
            if (r == before) {
                r = work;
                continue;
            }
            // The shift is never positive: windows move only left or up, by as much as they stick
            // out. With work.right at 640, a window from 600 to 700 gets dx -60 and lands on 540
            // to 640. One from 0 to 800 gets -160, but its left edge is held at 0, so it is cut to
            // 0 to 640.
            const std::int32_t dx = std::min(0, work.right - r.right);
            const std::int32_t dy = std::min(0, work.bottom - r.bottom);
            r = {std::max(work.left, r.left + dx), std::max(work.top, r.top + dy),
                 r.right + dx, r.bottom + dy};
            r.right = std::min(r.right, work.right);
            r.bottom = std::min(r.bottom, work.bottom);
        }
    }
}

// Only the foreground window's request counts, so the bar returns when another window comes to the
// front. With no foreground window it shows.
bool ShellState::taskBarVisible() {
    Window* front = station_.windows().find(station_.windows().foreground);
    return front == nullptr || (front->fullScreenState & platform::kShfsHideTaskBar) == 0;
}

// Gives the bar's place whether or not it is visible; ask taskBarVisible separately.
platform::Rect ShellState::taskBarRect() {
    const Display& display = station_.display();
    const std::int32_t h = display.profile().taskBarHeight;
    if (display.profile().taskBarAtTop) {
        return {0, 0, display.width(), h};
    }
    return {0, display.height() - h, display.width(), display.height()};
}

ShellState::Title ShellState::title() {
    WindowManager& windows = station_.windows();
    Window* front = windows.find(windows.foreground);
    Title t;
    if (front == nullptr) {
        return t;
    }
    // Climbs the owner chain to the first presented window. A message box over a full-screen
    // dialog thus shows the dialog's title, but its own button. If no owner is presented, the
    // front window's own text is used.
    Window* shown = front;
    while (shown != nullptr && !shown->shellPresented) {
        shown = windows.ownerOf(*shown);
    }
    t.text = (shown != nullptr ? shown : front)->text;
    t.button = front->titleButton;
    return t;
}

// Sized from the bar's height: a 52-high bar gives a pad of 7 and a button 38 high, 76 wide for
// Done and 57 otherwise. The narrower size is also returned when there is no button, so check
// title first.
platform::Rect ShellState::titleButtonRect() {
    const platform::Rect bar = taskBarRect();
    const std::int32_t pad = bar.height() / 7;
    const std::int32_t height = bar.height() - 2 * pad;
    const bool done = title().button == TitleButton::Done;
    const std::int32_t width = done ? height * 2 : height + height / 2;
    return {bar.right - pad - width, bar.top + pad, bar.right - pad, bar.bottom - pad};
}

std::vector<ShellState::Task> ShellState::tasks() {
    std::vector<Task> out;
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : windows.allWindows()) {
        Window* w = windows.find(h);
        if (w == nullptr || w->isChild() || w->destroying || !w->visibleFlag() ||
            w->windowClass->builtIn == BuiltIn::MenuBar) {
            continue;
        }
        // A window counts as a program if it asks for it by extended style, or if it has no owner
        // and a full caption. kWsCaption is made of two bits, so both must be compared; a plain
        // border would pass a nonzero test.
        const bool program = (w->exStyle & platform::kWsExAppWindow) != 0 ||
                             (!w->owner.valid() &&
                              (w->style & platform::kWsCaption) == platform::kWsCaption);
        if (program) {
            out.push_back({w->handle, w->text});
        }
    }
    return out;
}

}  // namespace sim::ui
