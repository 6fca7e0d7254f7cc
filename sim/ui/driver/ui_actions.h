#pragma once
// The action face of a machine's windows: what a person does with a finger. Each action queues
// the input the platform would deliver (mouse presses, the list's and the tab strip's own
// choices, the title bar's command) for the window's thread, which handles it when the
// simulation runs on; nothing happens until then. Call it from the driver between runs.
//
// An action on a window that is missing, not on screen or disabled (its top-level window
// disabled by a modal box included) is refused and changes nothing, as a tap on it would.
#include <cstdint>

#include "platform/windows.h"

namespace sim::ui {

class Window;
class WindowStation;

enum class ActionResult {
    Done,
    NoSuchWindow,
    NotOnScreen,
    Disabled,
    NotApplicable,  // the window is not the kind of control the action is for
    OutOfRange,     // no item or tab of that index
    NoMessageBox,
    NoTitleButton,
};

const char* describe(ActionResult result);

class UiActions {
public:
    explicit UiActions(WindowStation& station) : station_(station) {}

    // A tap on the control: press and release at its centre.
    ActionResult click(platform::Hwnd control);
    // A tap at a point of the screen, on whatever shows there: an open drop-down list first
    // (a tap off it closes it and goes no further), the task bar's Done or X, then the window
    // in front at that point and, within it, the control under the point that takes taps
    // (group boxes and statics that do not ask for taps let them through to what lies beneath).
    ActionResult tapAt(std::int32_t x, std::int32_t y);
    ActionResult chooseItem(platform::Hwnd comboBox, int index);
    ActionResult pressArrow(platform::Hwnd upDown, bool up);
    ActionResult chooseTab(platform::Hwnd tabControl, int index);
    // Presses the button of the front-most open message box that gives `answer` (kIdOk, ...).
    ActionResult answerMessageBox(int answer);
    // Presses the title bar's Done or X button of the window in front.
    ActionResult pressTitleButton();
    // Turns the device; every top-level window hears of it.
    ActionResult rotate(std::uint32_t orientation);

private:
    ActionResult usable(platform::Hwnd handle);
    // The right edge of the task bar's part that opens the start menu.
    std::int32_t startAreaRight();
    void tap(platform::Hwnd handle, std::int32_t x, std::int32_t y);
    // The window under the screen point within `window` that takes taps (itself at worst).
    Window* hit(Window& window, std::int32_t x, std::int32_t y);

    WindowStation& station_;
};

}  // namespace sim::ui
