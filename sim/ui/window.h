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
#include "sim/ui/gdi/text_record.h"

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

    // What needs painting, in client coordinates (empty: nothing), and whether it is to be
    // erased first; a child's border is drawn again before its next paint.
    platform::Rect update;
    bool eraseNeeded = false;
    bool frameDirty = false;
    bool needsPaint() const { return update.right > update.left && update.bottom > update.top; }
    bool destroying = false;
    bool dead = false;
    std::uint32_t callDepth = 0;  // procedure calls of this window now on some stack

    // The handheld shell's view of the window. A window it presents full screen has no title
    // bar or border of its own: its title and its Done or X show in the task bar.
    bool shellPresented = false;
    TitleButton titleButton = TitleButton::None;
    std::uint32_t shellFlags = 0;       // the kShidif flags it was registered with
    std::uint32_t fullScreenState = 0;  // the kShfs hide flags in force
    // The most recently active window this window owns (itself when none).
    platform::Hwnd lastActivePopup;
    // A top-level window's pixels: its client area, which it and every window it contains
    // draw into, kept at the client area's size. Unused in child windows.
    gdi::Surface surface;
    // The texts drawn on the window's client area since it was last painted whole.
    std::vector<gdi::TextRecord> texts;
};

}  // namespace sim::ui
