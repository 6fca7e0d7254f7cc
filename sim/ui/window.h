#pragma once
// One window and everything the window manager keeps for it.
//
// The rectangle is the whole window (frame included), in the parent's client coordinates for a
// child and in screen coordinates for a top-level window. Children are kept in creation order,
// which is also their tab and group order. A destroyed window whose procedure is still running
// somewhere up the stack is kept (dead) until that call returns, so no caller is left holding a
// freed window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/windows.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class Control;
class MessageQueue;
struct ClassEntry;
struct DialogState;

// What the shell's title bar shows for a window registered with shInitDialog.
enum class TitleButton { None, Done, Cancel };

class Window {
public:
    Window(platform::Hwnd handle, ClassEntry& windowClass, MessageQueue& queue);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isChild() const { return (style & platform::kWsChild) != 0; }
    bool visibleFlag() const { return (style & platform::kWsVisible) != 0; }
    bool enabledFlag() const { return (style & platform::kWsDisabled) == 0; }
    bool minimised() const { return (style & platform::kWsMinimize) != 0; }
    bool topmost() const { return (exStyle & platform::kWsExTopmost) != 0; }

    platform::Hwnd handle;
    ClassEntry* windowClass;
    MessageQueue* queue;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::u16string text;
    platform::Rect rect;
    platform::Hwnd parent;
    platform::Hwnd owner;
    std::uint32_t id = 0;
    platform::Module instance;
    platform::LParam userData = 0;
    platform::Hfont font;
    platform::Hicon bigIcon;
    platform::Hicon smallIcon;
    std::vector<platform::Hwnd> children;
    std::unique_ptr<Control> control;
    std::unique_ptr<DialogState> dialog;

    bool needsPaint = false;
    bool destroying = false;
    bool dead = false;
    std::uint32_t callDepth = 0;  // procedure calls of this window now on some stack

    // The handheld shell's view of the window.
    TitleButton titleButton = TitleButton::None;
    std::uint32_t shellFlags = 0;       // the kShidif flags it was registered with
    std::uint32_t fullScreenState = 0;  // the kShfs hide flags in force
    // The most recently active window this window owns (itself when none).
    platform::Hwnd lastActivePopup;
    // What GDI draws into: the client area's pixels, kept at the client area's size.
    gdi::Surface surface;
};

}  // namespace sim::ui
