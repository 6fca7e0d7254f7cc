/*
 * Answers questions about a machine's windows by looking handles up in the station's window
 * manager on each call, keeping no data of its own beyond the station reference. The central step
 * is state(), which copies one window's fields, adds what the manager derives from its parents,
 * and lets a control describe itself. The check, selection and items shortcuts are built on it,
 * while the searches return handles. A missing window gives an empty, null or -1 result.
 */
#include "sim/ui/driver/window_inspector.h"

#include "sim/ui/window_station.h"

namespace sim::ui {

std::vector<platform::Hwnd> WindowInspector::topLevelWindows() const {
    return station_.windows().zOrder();
}

std::optional<WindowState> WindowInspector::state(platform::Hwnd handle) const {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(handle);
    if (w == nullptr) {
        return std::nullopt;
    }
    WindowState s;
    s.handle = handle;
    s.className = w->windowClass->name;
    s.text = w->text;
    s.id = w->id;
    s.style = w->style;
    s.exStyle = w->exStyle;
    s.rect = windows.screenRect(*w);
    const platform::Point origin = windows.clientOrigin(*w);
    const platform::Rect client = windows.clientRect(*w);
    // Only the right and bottom of the client rectangle are added to the origin, so they serve as
    // its width and height. With origin (10, 30) and a client of 200 by 100, the result is (10,
    // 30, 210, 130).
    s.client = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    s.parent = w->parent;
    s.owner = w->owner;
    s.visible = windows.visible(*w);
    s.minimised = w->minimised();
    // A child of a minimised window can still count as visible, so the top-level window is asked
    // as well.
    s.onScreen = s.visible && !windows.topLevelOf(*w).minimised();
    s.enabled = windows.enabled(*w);
    s.topmost = w->topmost();
    s.foreground = windows.foreground == handle;
    s.focused = windows.focus == handle;
    // A dialog keeps its font in its dialog data, which takes precedence over the window's own
    // font field.
    const platform::Hfont font = w->dialog ? w->dialog->font : w->font;
    s.font = station_.fonts().info(font);
    // A control is tested first, so a window with both control and dialog data reports the
    // control's kind. Without a control, s.control keeps its defaults.
    if (w->control) {
        w->control->describe(station_, *w, s.control);
        s.kind = s.control.kind;
    } else if (w->dialog) {
        s.kind = w->dialog->messageBox ? "messagebox" : "dialog";
    } else {
        s.kind = "window";
    }
    s.titleButton = w->titleButton;
    s.fullScreenState = w->fullScreenState;
    s.processId = w->processId;
    s.threadId = w->threadId;
    s.children = w->children;
    return s;
}

platform::Hwnd WindowInspector::find(const char16_t* className, const char16_t* title) const {
    Window* w = station_.windows().findTopLevel(className, title);
    return w != nullptr ? w->handle : platform::kNullHwnd;
}

platform::Hwnd WindowInspector::findControl(platform::Hwnd root, std::uint32_t id) const {
    WindowManager& windows = station_.windows();
    Window* r = windows.find(root);
    Window* c = r != nullptr ? windows.descendant(*r, id) : nullptr;
    return c != nullptr ? c->handle : platform::kNullHwnd;
}

// The first match in front-to-back order wins, so the same id in a window further back is not
// reached. Hidden and minimised top-level windows are skipped, but the control's own visibility is
// not tested here.
platform::Hwnd WindowInspector::findControl(std::uint32_t id) const {
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : windows.zOrder()) {
        Window* top = windows.find(h);
        if (top == nullptr || !top->visibleFlag() || top->minimised()) {
            continue;
        }
        if (Window* c = windows.descendant(*top, id)) {
            return c->handle;
        }
    }
    return {};
}

platform::Hwnd WindowInspector::foreground() const {
    return station_.windows().foreground;
}

platform::Hwnd WindowInspector::focus() const {
    return station_.windows().focus;
}

std::u16string WindowInspector::text(platform::Hwnd handle) const {
    Window* w = station_.windows().find(handle);
    return w != nullptr ? w->text : std::u16string();
}

// Builds the whole state to read one field; a caller that wants several readings can call state()
// once. For a window that exists but has no control, the result is ControlState's default.
int WindowInspector::check(platform::Hwnd handle) const {
    const auto s = state(handle);
    return s ? s->control.check : -1;
}

int WindowInspector::selection(platform::Hwnd handle) const {
    const auto s = state(handle);
    return s ? s->control.selection : -1;
}

std::vector<std::u16string> WindowInspector::items(platform::Hwnd handle) const {
    const auto s = state(handle);
    return s ? s->control.items : std::vector<std::u16string>();
}

const records::RecordRing<MessageBoxRecord>& WindowInspector::messageBoxes() const {
    return station_.messageBoxes().records();
}

const MessageBoxRecord* WindowInspector::openMessageBox() const {
    return station_.messageBoxes().open();
}

const records::RecordRing<BeepRecord>& WindowInspector::beeps() const {
    return station_.beeps().records();
}

bool WindowInspector::taskBarVisible() const {
    return station_.shell().taskBarVisible();
}

}  // namespace sim::ui
