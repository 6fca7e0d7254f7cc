/*
 * Turns a person's gestures into messages posted to the windows concerned. An action on a control
 * first asks `usable`, then checks the kind of control and any index, and posts only when all of
 * that holds, so a refusal leaves nothing queued. `tapAt` starts from a screen point instead and
 * works out who owns it, using `hit` to descend into a window. Messages are posted in the name of
 * the station's caller thread, while the start menu and rotation are called directly.
 */
#include "sim/ui/driver/ui_actions.h"

#include "platform/controls.h"
#include "sim/ui/controls/control.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/shell_painter.h"
#include "sim/ui/window.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

const char* describe(ActionResult result) {
    switch (result) {
        case ActionResult::Done:
            return "done";
        case ActionResult::NoSuchWindow:
            return "no such window";
        case ActionResult::NotOnScreen:
            return "not on screen";
        case ActionResult::Disabled:
            return "disabled";
        case ActionResult::NotApplicable:
            return "not that kind of control";
        case ActionResult::OutOfRange:
            return "no item of that index";
        case ActionResult::NoMessageBox:
            return "no message box";
        case ActionResult::NoTitleButton:
            return "no Done or X button";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Done here means the action may go ahead. The tests run from missing to hidden to disabled, and
// the first that fails is the one reported. After Done, callers look the handle up again and use
// the pointer without a null test.
ActionResult UiActions::usable(platform::Hwnd handle) {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(handle);
    if (w == nullptr || w->destroying) {
        return ActionResult::NoSuchWindow;
    }
    Window& top = windows.topLevelOf(*w);
    if (!windows.visible(*w) || top.minimised()) {
        return ActionResult::NotOnScreen;
    }
    // The top-level window is tested as well as the control: a button that is itself enabled is
    // still refused while a modal box disables the window around it.
    if (!windows.enabled(*w) || !top.enabledFlag()) {
        return ActionResult::Disabled;
    }
    return ActionResult::Done;
}

// Takes client coordinates of `handle`. The press must be posted before the release, as the window
// sees them in that order. Each coordinate is cut to 16 bits, so -1 travels as 0xFFFF and reads as
// -1 again when taken as signed.
void UiActions::tap(platform::Hwnd handle, std::int32_t x, std::int32_t y) {
    kernel::SimThread& driver = station_.caller();
    const platform::LParam at =
        platform::makeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    station_.router().post(driver, handle, platform::kWmLButtonDown, 1, at);
    station_.router().post(driver, handle, platform::kWmLButtonUp, 0, at);
}

ActionResult UiActions::click(platform::Hwnd control) {
    const ActionResult ok = usable(control);
    if (ok != ActionResult::Done) {
        return ok;
    }
    Window* w = station_.windows().find(control);
    const platform::Rect client = station_.windows().clientRect(*w);
    // The client area is taken to start at 0, 0: one of 80 by 20 is tapped at 40, 10.
    tap(control, client.right / 2, client.bottom / 2);
    return ActionResult::Done;
}

// The first child in list order that contains the point wins, and the search goes on inside it.
// Disabled children are not skipped, so that `tapAt` can refuse the tap instead of passing it to
// what lies beneath.
Window* UiActions::hit(Window& window, std::int32_t x, std::int32_t y) {
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : window.children) {
        Window* c = windows.find(h);
        if (c == nullptr || c->dead || !c->visibleFlag()) {
            continue;
        }
        const platform::Rect r = windows.screenRect(*c);
        // Right and bottom edges are outside: a control from 10 to 50 takes 49 but not 50, so
        // neighbours sharing an edge never both claim a point.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
            continue;
        }
        // What lets taps through to what lies beneath it.
        const bool group = c->windowClass->builtIn == BuiltIn::Button &&
                           (c->style & platform::kBsTypeMask) == platform::kBsGroupBox;
        const bool quietStatic = c->windowClass->builtIn == BuiltIn::Static &&
                                 (c->style & platform::kSsNotify) == 0;
        if (group || quietStatic) {
            continue;
        }
        return hit(*c, x, y);
    }
    return &window;
}

std::int32_t UiActions::startAreaRight() {
    // The flag with the bar's padding on its right, the whole height of the bar.
    const platform::Rect flag = ShellPainter(station_).startFlagRect();
    // With the bar starting at 0 and the flag from 4 to 20, the gap of 4 is repeated on the right
    // and the edge is 24.
    return flag.right + (flag.left - station_.shell().taskBarRect().left);
}

// Tries the possible owners of the point in turn: open drop-down list, open start menu, task bar,
// then the windows. The order matters, since an open list or menu takes the tap wherever it falls,
// even over the task bar.
ActionResult UiActions::tapAt(std::int32_t x, std::int32_t y) {
    if (!station_.screenOn()) {
        return ActionResult::NotOnScreen;
    }
    WindowManager& windows = station_.windows();
    if (Window* combo = windows.find(station_.openList())) {
        // The open list takes the tap; one off it only closes the list.
        const platform::Point origin = windows.clientOrigin(*combo);
        // Only a press is posted, in the combo box's client coordinates. With the origin at 20,
        // 100 a tap at 30, 120 arrives as 10, 20.
        station_.router().post(station_.caller(), combo->handle, platform::kWmLButtonDown, 1,
                               platform::makeLParam(static_cast<std::uint16_t>(x - origin.x),
                                                    static_cast<std::uint16_t>(y - origin.y)));
        return ActionResult::Done;
    }
    ShellState& shell = station_.shell();
    StartMenu& menu = shell.startMenu();
    if (menu.isOpen()) {
        // The open menu takes the tap: a row starts its program, one off it only closes it.
        if (const auto row = menu.rowAt(x, y)) {
            menu.start(*row);
        } else {
            menu.close();
        }
        return ActionResult::Done;
    }
    if (shell.taskBarVisible()) {
        const platform::Rect bar = shell.taskBarRect();
        // A point on the bar is settled inside this block, so it never reaches a window lying
        // under the bar.
        if (x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom) {
            // When the menu does not open, the tap goes on to be tested against the title button.
            if (x < startAreaRight() && menu.open()) {
                return ActionResult::Done;
            }
            const platform::Rect button = shell.titleButtonRect();
            const bool onButton =
                x >= button.left && x < button.right && y >= button.top && y < button.bottom;
            // && binds tighter than ?:, so the button is pressed only when the point is on it and
            // the profile has the handheld shell.
            return onButton && station_.display().profile().handheldShell ? pressTitleButton()
                                                                          : ActionResult::NotApplicable;
        }
    }
    for (platform::Hwnd h : windows.zOrder()) {
        Window* top = windows.find(h);
        if (top == nullptr || top->dead || !top->visibleFlag() || top->minimised()) {
            continue;
        }
        // A top-level window's rect is compared with the screen point as it is; the first window
        // in z-order that contains the point decides the outcome, and even a disabled one stops
        // the search.
        const platform::Rect r = top->rect;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
            continue;
        }
        if (!top->enabledFlag()) {
            return ActionResult::Disabled;  // a modal box holds it
        }
        Window* target = hit(*top, x, y);
        if (!windows.enabled(*target)) {
            return ActionResult::Disabled;
        }
        // The tap goes out in the target's own client coordinates: with the origin at 20, 40 a tap
        // at 50, 60 becomes 30, 20.
        const platform::Point origin = windows.clientOrigin(*target);
        tap(target->handle, x - origin.x, y - origin.y);
        return ActionResult::Done;
    }
    return ActionResult::NotOnScreen;
}

// The choice is posted as one simulator message to the combo box, so the list need not be dropped
// down first.
ActionResult UiActions::chooseItem(platform::Hwnd comboBox, int index) {
    const ActionResult ok = usable(comboBox);
    if (ok != ActionResult::Done) {
        return ok;
    }
    Window* w = station_.windows().find(comboBox);
    if (w->windowClass->builtIn != BuiltIn::ComboBox) {
        return ActionResult::NotApplicable;
    }
    ControlState state;
    // The control fills in its present items, and the index is checked against them now, though
    // the message is handled later. With three items, 0 to 2 pass. The negative test comes first
    // because the cast would turn -1 into a huge number.
    w->control->describe(station_, *w, state);
    if (index < 0 || static_cast<std::size_t>(index) >= state.items.size()) {
        return ActionResult::OutOfRange;
    }
    station_.router().post(station_.caller(), comboBox, kWmSimChooseItem,
                           static_cast<platform::WParam>(index), 0);
    return ActionResult::Done;
}

// Taps the middle of the half that belongs to the arrow. A vertical control of 16 by 40 gets up at
// 8, 10 and down at 8, 30; a horizontal one of 40 by 16 has up on the right at 30, 8 and down at
// 10, 8.
ActionResult UiActions::pressArrow(platform::Hwnd upDown, bool up) {
    const ActionResult ok = usable(upDown);
    if (ok != ActionResult::Done) {
        return ok;
    }
    Window* w = station_.windows().find(upDown);
    if (w->windowClass->builtIn != BuiltIn::UpDown) {
        return ActionResult::NotApplicable;
    }
    const platform::Rect client = station_.windows().clientRect(*w);
    if ((w->style & platform::kUdsHorz) != 0) {
        tap(upDown, up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2);
    } else {
        tap(upDown, client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
    }
    return ActionResult::Done;
}

// Follows the same steps as `chooseItem`, with the tab control's items standing for its tabs.
ActionResult UiActions::chooseTab(platform::Hwnd tabControl, int index) {
    const ActionResult ok = usable(tabControl);
    if (ok != ActionResult::Done) {
        return ok;
    }
    Window* w = station_.windows().find(tabControl);
    if (w->windowClass->builtIn != BuiltIn::TabControl) {
        return ActionResult::NotApplicable;
    }
    ControlState state;
    w->control->describe(station_, *w, state);
    if (index < 0 || static_cast<std::size_t>(index) >= state.items.size()) {
        return ActionResult::OutOfRange;
    }
    station_.router().post(station_.caller(), tabControl, kWmSimChooseTab,
                           static_cast<platform::WParam>(index), 0);
    return ActionResult::Done;
}

// The answer doubles as the control id of the box's button, so asking for Yes where the box has no
// such button gives NotApplicable. A button that is found goes through `click` and its usual
// checks.
ActionResult UiActions::answerMessageBox(int answer) {
    const MessageBoxRecord* box = station_.messageBoxes().open();
    if (box == nullptr) {
        return ActionResult::NoMessageBox;
    }
    Window* w = station_.windows().find(box->window);
    Window* button =
        w != nullptr ? station_.windows().child(*w, static_cast<std::uint32_t>(answer)) : nullptr;
    if (button == nullptr) {
        return ActionResult::NotApplicable;
    }
    return click(button->handle);
}

ActionResult UiActions::pressTitleButton() {
    WindowManager& windows = station_.windows();
    Window* front = windows.find(windows.foreground);
    if (front == nullptr || front->titleButton == TitleButton::None) {
        return ActionResult::NoTitleButton;
    }
    // Done is sent as the OK command and any other button as Cancel, in the form of a button click
    // but with no control handle in the last parameter.
    const int id = front->titleButton == TitleButton::Done ? platform::kIdOk : platform::kIdCancel;
    station_.router().post(
        station_.caller(), front->handle, platform::kWmCommand,
        platform::makeWParam(static_cast<std::uint16_t>(id), platform::kBnClicked), 0);
    return ActionResult::Done;
}

// The station turns the device within this call, and its refusal is reported as NotApplicable.
ActionResult UiActions::rotate(std::uint32_t orientation) {
    return station_.rotate(orientation) ? ActionResult::Done : ActionResult::NotApplicable;
}

}  // namespace sim::ui
