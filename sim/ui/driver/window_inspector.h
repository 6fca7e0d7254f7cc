#pragma once
// The inspection face of a machine's windows: everything a person could read off the screen,
// for tests, the operator and screen snapshots. It only reads; call it from the driver between
// runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "sim/records/record_ring.h"
#include "sim/ui/beep_log.h"
#include "sim/ui/controls/control.h"
#include "sim/ui/font_table.h"
#include "sim/ui/message_boxes.h"
#include "sim/ui/window.h"

namespace sim::ui {

class WindowStation;

struct WindowState {
    platform::Hwnd handle;
    std::u16string className;
    std::string kind;  // a control's kind, "dialog", "messagebox" or "window"
    std::u16string text;
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    platform::Rect rect;    // screen coordinates
    platform::Rect client;  // the client area, in screen coordinates
    platform::Hwnd parent;
    platform::Hwnd owner;
    bool visible = false;   // the window and its parents are visible
    bool onScreen = false;  // visible, and its top-level window is not minimised
    bool enabled = false;   // the window and its parents are enabled
    bool minimised = false;
    bool topmost = false;
    bool foreground = false;
    bool focused = false;
    std::optional<FontInfo> font;
    ControlState control;
    TitleButton titleButton = TitleButton::None;
    std::uint32_t fullScreenState = 0;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    std::vector<platform::Hwnd> children;
};

class WindowInspector {
public:
    explicit WindowInspector(WindowStation& station) : station_(station) {}

    // Top-level windows, front to back.
    std::vector<platform::Hwnd> topLevelWindows() const;
    std::optional<WindowState> state(platform::Hwnd handle) const;
    platform::Hwnd find(const char16_t* className, const char16_t* title) const;
    // A control by id among the descendants of `root`.
    platform::Hwnd findControl(platform::Hwnd root, std::uint32_t id) const;
    // A control by id in the windows on screen, front-most window first.
    platform::Hwnd findControl(std::uint32_t id) const;
    platform::Hwnd foreground() const;
    platform::Hwnd focus() const;

    // Shortcuts for the common readings ("" / -1 / empty when the window is missing).
    std::u16string text(platform::Hwnd handle) const;
    int check(platform::Hwnd handle) const;
    int selection(platform::Hwnd handle) const;
    std::vector<std::u16string> items(platform::Hwnd handle) const;

    const records::RecordRing<MessageBoxRecord>& messageBoxes() const;
    // The front-most message box waiting for an answer, or null.
    const MessageBoxRecord* openMessageBox() const;
    const records::RecordRing<BeepRecord>& beeps() const;
    bool taskBarVisible() const;

private:
    WindowStation& station_;
};

}  // namespace sim::ui
