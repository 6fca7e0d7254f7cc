#pragma once
// The operator: a person in front of one machine. It taps controls named by their ids, chooses
// list items and tabs, presses up-down arrows, answers message boxes, presses the title bar's
// Done or X, types on the keyboard, and reads what the screen shows. One call per thing a
// person does, so a scenario command is a single call.
//
// The operator acts between runs, while the driver runs alone: an action queues the input
// (taps, choices, commands) that the windows' threads take when the simulation runs on, so the
// effect shows after the next run. Key events go through the machine's keyboard input at once,
// to whatever has the keyboard focus.
//
// A control is looked for in the window in front first, then in the other windows on screen
// (see ControlFinder). Actions fail, changing nothing, when the control is missing, hidden or
// disabled (a modal box in front disables the window behind); readings fail only when it is
// missing. Indexes of list items and tabs count from 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "sim/ui/driver/operator_result.h"
#include "sim/ui/driver/screen_snapshot.h"
#include "sim/ui/driver/ui_actions.h"
#include "sim/ui/driver/window_inspector.h"

namespace sim::machines {
class Machine;
}

namespace sim::ui {

enum class Arrow { Up, Down };

class Operator {
public:
    explicit Operator(machines::Machine& machine);

    // click ID: a tap on the control; auto check boxes and radio buttons change themselves and
    // the parent hears the command, as from a finger.
    OperatorResult click(std::uint32_t id);
    // A tap at a point of the screen, on whatever shows there (the page's clicks).
    OperatorResult tapAt(std::int32_t x, std::int32_t y);
    // choose ID INDEX: the drop-down list's item.
    OperatorResult choose(std::uint32_t id, int index);
    // arrow ID up|down: one of the up-down control's arrows.
    OperatorResult arrow(std::uint32_t id, Arrow arrow);
    OperatorResult arrow(std::uint32_t id, std::string_view direction);
    // tab ID INDEX: the tab control's tab.
    OperatorResult tab(std::uint32_t id, int index);
    // answer ok|cancel|yes|no: the button of the message box in front.
    OperatorResult answer(int button);  // kIdOk, kIdCancel, kIdYes, kIdNo
    OperatorResult answer(std::string_view button);
    // done: the title bar's Done or X of the window in front.
    OperatorResult done();
    // type TEXT: each byte as its key of the US layout, Shift held around shifted characters.
    OperatorResult type(std::string_view text);
    // One key down and up.
    OperatorResult pressKey(std::uint8_t virtualKey);
    // Turns the device (kDmdo0 ...).
    OperatorResult rotate(std::uint32_t orientation);
    // The start menu: a tap on the start flag opens it; the names of its rows as it opens now;
    // a program started from it (the flag's tap, then its row's).
    OperatorResult openStartMenu();
    std::vector<std::u16string> startMenuNames();
    OperatorResult startFromMenu(std::u16string_view name);

    // expect text ID "TEXT"; the UTF-8 form takes a scenario's words as they are.
    OperatorResult expectText(std::uint32_t id, std::u16string_view text) const;
    OperatorResult expectText(std::uint32_t id, std::string_view utf8) const;
    // expect checked ID (or, with false, unchecked).
    OperatorResult expectChecked(std::uint32_t id, bool checked = true) const;

    // save screen FILE: a path ending in ".png" gets the picture of the whole screen, any
    // other the JSON snapshot with its images embedded.
    OperatorResult saveScreen(const std::string& path) const;
    SnapshotJson snapshot(SnapshotImages images = SnapshotImages::Embedded) const;

    // Readings of a control by id: its whole state, or nothing when it is not there.
    std::optional<WindowState> control(std::uint32_t id) const;
    // The common readings ("" / -1 / false / empty when the control is missing). The text is
    // what a person reads: a drop-down list shows its chosen item.
    std::u16string text(std::uint32_t id) const;
    int check(std::uint32_t id) const;
    int selection(std::uint32_t id) const;
    std::vector<std::u16string> items(std::uint32_t id) const;
    bool visible(std::uint32_t id) const;  // on screen
    bool enabled(std::uint32_t id) const;
    platform::Rect rect(std::uint32_t id) const;  // screen coordinates
    std::optional<FontInfo> font(std::uint32_t id) const;

    // Readings of windows.
    std::optional<WindowState> window(platform::Hwnd handle) const;
    platform::Hwnd foreground() const;
    platform::Hwnd findWindow(const char16_t* className, const char16_t* title) const;
    std::vector<platform::Hwnd> windows() const;  // top-level, front to back
    const MessageBoxRecord* openMessageBox() const;

    WindowInspector& inspector() { return inspector_; }
    UiActions& actions() { return actions_; }

private:
    // The control's state, or "control N not found".
    host::Result<WindowState> existing(std::uint32_t id) const;
    // The control by id, checked usable for an action.
    host::Result<platform::Hwnd> usable(std::uint32_t id) const;
    OperatorResult report(ActionResult result, std::uint32_t id, std::string_view what) const;
    void key(std::uint8_t virtualKey, bool up);

    machines::Machine& machine_;
    WindowInspector inspector_;
    UiActions actions_;
};

}  // namespace sim::ui
