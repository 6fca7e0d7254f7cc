#pragma once
// Where windows are and who is in front: showing and hiding, moving and sizing, the Z order,
// activation and the foreground, the keyboard focus, enabling, and what needs painting.
//
// Every change tells the windows concerned with the platform's messages. Those that carry a
// record (kWmWindowPosChanged, kWmShowWindow, kWmSize) are sent and, for a window of another
// thread, wait for that thread; activation and focus changes reach other threads' windows
// without waiting, as the platform delivers them.
#include <cstdint>

#include "platform/windows.h"
#include "sim/ui/window.h"

namespace sim::ui {

class WindowStation;

class WindowPlacement {
public:
    explicit WindowPlacement(WindowStation& station) : station_(station) {}

    // Returns whether the window was visible.
    bool show(Window& window, int command);
    bool setPos(Window& window, platform::Hwnd insertAfter, std::int32_t x, std::int32_t y,
                std::int32_t cx, std::int32_t cy, std::uint32_t flags);
    bool move(Window& window, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
              bool repaint);

    // Makes the window's top-level window the active and foreground one.
    void activate(Window& window);
    // The platform's request: a handle with its lowest bit set asks for the most recently
    // active window the window owns.
    bool setForeground(platform::Hwnd handle);
    // Returns the window that had the focus; fails (null) for a window of another thread.
    platform::Hwnd setFocus(std::uint32_t callerThread, Window* window, bool* ok);
    // Returns whether the window was disabled.
    bool enable(Window& window, bool enable);
    void invalidate(Window& window, bool withChildren);

    // Steps of destroying a window.
    void hideForDestroy(Window& window);
    void windowLeaving(Window& window);

private:
    // Sends, waiting for another thread's window.
    platform::LResult sendNow(Window& window, std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam);
    // Sends on this thread, or queues for another thread's window without waiting.
    void sendAsync(Window& window, std::uint32_t message, platform::WParam wParam,
                   platform::LParam lParam);
    void validate(Window& window);
    void exposeParent(Window& window, const platform::Rect& area);
    void raise(Window& window, platform::Hwnd insertAfter);
    // Hands activation on from `leaving` to its owner or the next window in front.
    void activateNext(Window& leaving);
    bool ownedBy(Window& window, const Window& owner);

    WindowStation& station_;
};

}  // namespace sim::ui
