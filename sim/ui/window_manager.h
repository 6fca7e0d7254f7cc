#pragma once
// The windows of one machine: creating and destroying them, finding them, their parents, owners
// and children, their rectangles, the message queues of the threads they belong to, and running
// a window's procedure.
//
// Destroying a window hides it, destroys the windows it owns, sends kWmDestroy to it and then to
// its children, and kWmNcDestroy from the innermost child outwards, as the platform does. Every
// procedure call may destroy any window, so nothing here keeps a window across a call: callers
// look windows up again by handle afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/slot_table.h"
#include "sim/kernel/win32_result.h"
#include "sim/ui/dialog_state.h"
#include "sim/ui/message_queue.h"
#include "sim/ui/window.h"
#include "sim/ui/window_class_table.h"

namespace sim::ui {

class WindowStation;

struct CreateRequest {
    std::uint32_t exStyle = 0;
    ClassEntry* windowClass = nullptr;
    const char16_t* title = nullptr;
    std::uint32_t style = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    platform::Hwnd parent;  // for a pop-up: the owner
    std::uint32_t menuOrId = 0;
    platform::Module instance;
    void* createParam = nullptr;
    std::unique_ptr<DialogState> dialog;  // for dialogs, in place before the first message
};

class WindowManager {
public:
    explicit WindowManager(WindowStation& station) : station_(station) {}
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // A living window (also while it is being destroyed), or null.
    Window* find(platform::Hwnd handle);
    // Top-level windows, front to back.
    const std::vector<platform::Hwnd>& zOrder() const { return zOrder_; }
    std::vector<platform::Hwnd>& zOrder() { return zOrder_; }
    // Every window, in creation order. Copy it before calling procedures while walking it.
    const std::vector<platform::Hwnd>& allWindows() const { return creationOrder_; }

    // Creates a window on the calling thread and sends its creation messages; fails with the
    // error the platform call sets. A request with kWsVisible is shown before it returns; a
    // window gone again by then fails with kErrorSuccess, as the call then sets no error; with
    // 16383 windows alive, a new one fails with kErrorNotEnoughMemory. The window is never null.
    kernel::Win32Result<Window*> create(kernel::SimThread& self, CreateRequest& request);
    // Destroys the window and what it owns and contains. Only its own thread may.
    kernel::Win32Result<void> destroy(kernel::SimThread& self, platform::Hwnd handle);
    // Drops a program's or a thread's windows without messages, and the windows they contain:
    // their threads are gone.
    void removeProcessWindows(std::uint32_t processId);
    void removeThreadWindows(std::uint32_t threadId);

    // Runs the window's procedure on the calling thread.
    platform::LResult call(Window& window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam);

    // The calling thread's queue, made on first use.
    MessageQueue& queueFor(kernel::SimThread& thread);
    MessageQueue* findQueue(std::uint32_t threadId);
    void removeProcessQueues(std::uint32_t processId);
    void removeThreadQueue(std::uint32_t threadId);
    // Windows alive, the slots their table holds, and message queues.
    std::size_t windowCount() const { return windows_.size(); }
    std::size_t windowSlotCount() const { return windows_.slotCount(); }
    std::size_t queueCount() const { return queues_.size(); }

    // Relations.
    Window* parentOf(const Window& window) { return find(window.parent); }
    Window* ownerOf(const Window& window) { return find(window.owner); }
    Window& topLevelOf(Window& window);
    bool isAncestor(const Window& ancestor, const Window& window);
    // The window and every parent carry kWsVisible (kWsDisabled for the other).
    bool visible(const Window& window);
    bool enabled(const Window& window);
    // A direct child with that id.
    Window* child(const Window& parent, std::uint32_t id);
    // The first window with that id among the descendants, depth first in creation order.
    Window* descendant(const Window& root, std::uint32_t id);
    Window* findTopLevel(const char16_t* className, const char16_t* title);

    // Geometry.
    // The frame the window has around its client area, per side (none for a window the shell
    // presents full screen).
    platform::Rect frameOf(const Window& window);
    // Whether the handheld's shell presents a new window of these styles full screen: every
    // top-level window with a caption but message boxes, whose caption the shell moves into the
    // task bar.
    bool presentedByShell(std::uint32_t style, bool child, bool messageBox) const;
    platform::Point clientOrigin(const Window& window);
    platform::Rect screenRect(const Window& window);
    // The client area in its own coordinates (left and top 0).
    platform::Rect clientRect(const Window& window);

    // Machine-wide focus and foreground (which is also the active window).
    platform::Hwnd foreground;
    platform::Hwnd focus;

private:
    class CallGuard;
    void destroyTree(Window& window);
    void sendDestroy(platform::Hwnd handle);
    void sendNcDestroy(platform::Hwnd handle);
    // Takes the window out of every list; frees it now or, while its procedure runs, later.
    void remove(Window& window);
    // Drops, without messages, every window `chosen` picks and what each contains.
    template <class Chosen>
    void removeWindows(Chosen chosen);
    void reap(Window& window);

    WindowStation& station_;
    // Handles name a slot and its generation: a destroyed window's handle names nothing, even
    // once its slot holds a new window (until that slot has been used 16384 times more).
    kernel::SlotTable<std::unique_ptr<Window>> windows_{{0, 2, 14, 14}};
    std::vector<std::unique_ptr<Window>> zombies_;
    std::vector<platform::Hwnd> creationOrder_;
    std::vector<platform::Hwnd> zOrder_;
    std::map<std::uint32_t, std::unique_ptr<MessageQueue>> queues_;
};

}  // namespace sim::ui
