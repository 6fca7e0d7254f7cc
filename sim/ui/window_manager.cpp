/*
 * Owns the windows and the per-thread message queues, and runs window procedures. A window is
 * reached by handle through the slot table, while the creation order, the z-order and each
 * parent's child list hold handles only. Creation enters the window in these lists before its
 * first message, and remove takes it out of them after its last. Because a procedure can destroy
 * windows, the code looks the handle up again after a call. A window removed while its own
 * procedure runs moves to the zombies, and the outermost CallGuard frees it.
 */
#include "sim/ui/window_manager.h"

#include <algorithm>

#include "sim/fs/fs_name.h"
#include "sim/kernel/program_scope.h"
#include "sim/ui/controls/control.h"
#include "sim/ui/controls/control_factory.h"
#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// Keeps a window alive while its procedure runs; frees it afterwards if it was destroyed.
class WindowManager::CallGuard {
public:
    // Calls nest: a procedure that sends its own window a message brings callDepth to 2, and only
    // the outer guard brings it back to 0.
    CallGuard(WindowManager& manager, Window& window) : manager_(manager), window_(window) {
        ++window_.callDepth;
    }
    ~CallGuard() {
        // reap frees the window, so nothing may touch window_ after it.
        if (--window_.callDepth == 0 && window_.dead) {
            manager_.reap(window_);
        }
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    WindowManager& manager_;
    Window& window_;
};

WindowManager::~WindowManager() = default;

Window* WindowManager::find(platform::Hwnd handle) {
    if (!handle.valid()) {
        return nullptr;
    }
    // A slot can hold a null pointer for a moment, between the insert and the make_unique in
    // create; such a handle finds nothing.
    std::unique_ptr<Window>* slot = windows_.find(handle.value);
    return slot != nullptr ? slot->get() : nullptr;
}

kernel::Win32Result<Window*> WindowManager::create(kernel::SimThread& self,
                                                   CreateRequest& request) {
    if (station_.scheduler().isDriver(self) || self.process() == nullptr) {
        station_.scheduler().reportMisuse("windows are made by simulated threads only");
        return host::fail(platform::kErrorAccessDenied);
    }
    const bool child = (request.style & platform::kWsChild) != 0;
    Window* parent = find(request.parent);
    if (request.parent.valid() && parent == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    if (child && parent == nullptr) {
        return host::fail(platform::kErrorTlwWithWsChild);
    }
    // The slot is taken first with an empty pointer, because the Window constructor needs its own
    // handle.
    const platform::Hwnd handle{windows_.insert(nullptr)};
    if (!handle.valid()) {
        return host::fail(platform::kErrorNotEnoughMemory);
    }
    MessageQueue& queue = queueFor(self);
    std::unique_ptr<Window>& owned = *windows_.find(handle.value);
    owned = std::make_unique<Window>(handle, *request.windowClass, queue);
    Window& w = *owned;
    w.processId = queue.processId();
    w.threadId = queue.threadId();
    // The window starts hidden whatever was asked for, so it is not visible during its creation
    // messages; show comes after them. The CreateStruct below still carries the requested style.
    w.style = request.style & ~platform::kWsVisible;
    w.exStyle = request.exStyle;
    w.text = request.title != nullptr ? request.title : u"";
    w.instance = request.instance;
    // The dialog state has to be in place before presentedByShell is asked, which needs to know
    // whether this is a message box.
    w.dialog = std::move(request.dialog);
    w.shellPresented =
        presentedByShell(request.style, child, w.dialog != nullptr && w.dialog->messageBox);
    w.control = makeControl(request.windowClass->builtIn);
    if (child) {
        w.parent = request.parent;
        w.id = request.menuOrId;
    } else if (parent != nullptr) {
        // An owner is always a top-level window: a pop-up given a button as its parent is owned by
        // the window around that button.
        w.owner = topLevelOf(*parent).handle;
    }
    // Default places: children at their parent's corner; top-level windows in the work area,
    // the whole of it on the handheld as its shell does, three quarters of the screen on the PC.
    const platform::Rect work = station_.display().workArea();
    std::int32_t x = request.x, y = request.y, cx = request.width, cy = request.height;
    // The default in x alone decides for both coordinates; y is then ignored. The width does the
    // same for the height: a work area of 800 by 600 gives 600 by 450 on the PC.
    if (x == platform::kCwUseDefault) {
        x = child ? 0 : work.left;
        y = child ? 0 : work.top;
    }
    if (cx == platform::kCwUseDefault) {
        const bool whole = station_.display().profile().handheldShell || child;
        cx = child ? 0 : (whole ? work.width() : work.width() * 3 / 4);
        cy = child ? 0 : (whole ? work.height() : work.height() * 3 / 4);
    }
    // A negative size counts as 0, so x = 10 with cx = -5 gives left and right both 10.
    w.rect = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    creationOrder_.push_back(handle);
    if (child) {
        parent->children.push_back(handle);
    } else {
        // New top-level windows come in front of the other windows of their band.
        auto at = zOrder_.begin();
        // A topmost window goes to the very front, others before the first window that is not
        // topmost. With T1, T2, A, B in order and T1, T2 topmost, a new plain window lands between
        // T2 and A.
        if (!w.topmost()) {
            at = std::find_if(zOrder_.begin(), zOrder_.end(), [&](platform::Hwnd h) {
                Window* other = find(h);
                return other == nullptr || !other->topmost();
            });
        }
        zOrder_.insert(at, handle);
    }
    // From here on the class cannot be unregistered; remove lowers the count again.
    ++request.windowClass->windowCount;

    platform::CreateStruct cs;
    cs.createParams = request.createParam;
    cs.instance = request.instance;
    cs.menu = request.menuOrId;
    cs.parent = request.parent;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = request.style;
    cs.name = request.title;
    cs.className = request.windowClass->name.c_str();
    cs.exStyle = request.exStyle;
    const auto csParam = reinterpret_cast<platform::LParam>(&cs);
    // Zero from kWmNcCreate refuses the window. The procedure may also have destroyed it already,
    // hence the lookup before destroyTree.
    if (call(w, platform::kWmNcCreate, 0, csParam) == 0) {
        if (Window* again = find(handle)) {
            destroyTree(*again);
        }
        return host::fail(platform::kErrorInvalidParameter);
    }
    Window* again = find(handle);
    // Only -1 from kWmCreate refuses the window; a window gone since the first message fails the
    // same way.
    if (again == nullptr || call(*again, platform::kWmCreate, 0, csParam) == -1) {
        if (Window* gone = find(handle)) {
            destroyTree(*gone);
        }
        return host::fail(platform::kErrorInvalidParameter);
    }
    again = find(handle);
    if (again != nullptr && (request.style & platform::kWsVisible) != 0) {
        // Showing can run procedures too, so the window is looked up once more.
        station_.placement().show(*again, child ? platform::kSwShowNa : platform::kSwShow);
        again = find(handle);
    }
    if (again == nullptr) {
        return host::fail(platform::kErrorSuccess);
    }
    return again;
}

kernel::Win32Result<void> WindowManager::destroy(kernel::SimThread& self, platform::Hwnd handle) {
    Window* w = find(handle);
    if (w == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    if (w->threadId != self.id()) {
        return host::fail(platform::kErrorAccessDenied);
    }
    destroyTree(*w);
    return {};
}

// Runs the whole destruction in a fixed order: hide, owned windows, leaving the placement,
// kWmDestroy downwards, kWmNcDestroy upwards. The destroying flag makes a second request from
// inside one of these steps return at once.
void WindowManager::destroyTree(Window& window) {
    if (window.destroying) {
        return;
    }
    window.destroying = true;
    const platform::Hwnd handle = window.handle;
    if (window.visibleFlag()) {
        station_.placement().hideForDestroy(window);
    }
    // What it owns goes first, whole.
    for (platform::Hwnd h : std::vector<platform::Hwnd>(zOrder_)) {
        Window* owned = find(h);
        if (owned != nullptr && owned->owner == handle && !owned->destroying) {
            if (owned->threadId == window.threadId) {
                destroyTree(*owned);
            } else if (MessageQueue* q = findQueue(owned->threadId)) {
                // Another thread's window: its own thread destroys it.
                q->addSend({nullptr, {h, kWmSimDestroy, 0, 0, 0, {}}});
            }
        }
    }
    // The procedures run above may have removed the window already, so the last steps go by its
    // handle.
    if (Window* w = find(handle)) {
        station_.placement().windowLeaving(*w);
    }
    sendDestroy(handle);
    sendNcDestroy(handle);
}

// Parent before children: for A holding B and C the order is A, B, C. Each child is marked as
// destroying too, so a destroy call for it from its own procedure does nothing more.
void WindowManager::sendDestroy(platform::Hwnd handle) {
    Window* w = find(handle);
    if (w == nullptr) {
        return;
    }
    w->destroying = true;
    call(*w, platform::kWmDestroy, 0, 0);
    if (Window* again = find(handle)) {
        for (platform::Hwnd child : std::vector<platform::Hwnd>(again->children)) {
            sendDestroy(child);
        }
    }
}

void WindowManager::sendNcDestroy(platform::Hwnd handle) {
    Window* w = find(handle);
    if (w == nullptr) {
        return;
    }
    // Children first, so A holding B and C gives B, C, A. The list is copied because remove erases
    // each child from its parent's list.
    for (platform::Hwnd child : std::vector<platform::Hwnd>(w->children)) {
        sendNcDestroy(child);
    }
    if (Window* again = find(handle)) {
        call(*again, platform::kWmNcDestroy, 0, 0);
    }
    // The window leaves the tables only after kWmNcDestroy, so its handle still works during that
    // message.
    if (Window* last = find(handle)) {
        remove(*last);
    }
}

void WindowManager::remove(Window& window) {
    const platform::Hwnd handle = window.handle;
    station_.painting().changed();
    if (Window* parent = find(window.parent)) {
        std::erase(parent->children, handle);
    }
    std::erase(zOrder_, handle);
    std::erase(creationOrder_, handle);
    if (focus == handle) {
        focus = {};
    }
    if (foreground == handle) {
        foreground = {};
    }
    // Windows that remembered this one as their last active pop-up fall back to themselves, as
    // when they were made.
    windows_.forEach([&](std::uint32_t, const std::unique_ptr<Window>& other) {
        if (other != nullptr && other->lastActivePopup == handle) {
            other->lastActivePopup = other->handle;
        }
    });
    if (window.windowClass->windowCount > 0) {
        --window.windowClass->windowCount;
    }
    if (window.dialog && window.dialog->ownsFont) {
        station_.fonts().remove(window.dialog->font);
    }
    // The object is moved out of its slot first, so it outlives the erase while its handle already
    // finds nothing. With no call running it is freed when this function ends; otherwise zombies_
    // keeps it until the last CallGuard calls reap.
    std::unique_ptr<Window> owned = std::move(*windows_.find(handle.value));
    windows_.erase(handle.value);
    owned->dead = true;
    if (owned->callDepth > 0) {
        zombies_.push_back(std::move(owned));
    }
}

void WindowManager::reap(Window& window) {
    // Matched by address, because the handle no longer leads to the window.
    std::erase_if(zombies_, [&](const std::unique_ptr<Window>& z) { return z.get() == &window; });
}

void WindowManager::removeProcessWindows(std::uint32_t processId) {
    removeWindows([&](const Window& w) { return w.processId == processId; });
}

void WindowManager::removeThreadWindows(std::uint32_t threadId) {
    removeWindows([&](const Window& w) { return w.threadId == threadId; });
}

template <class Chosen>
void WindowManager::removeWindows(Chosen chosen) {
    // Walks a copy, since remove erases from creationOrder_. Windows already taken along with an
    // ancestor are no longer found and are skipped.
    const std::vector<platform::Hwnd> all = creationOrder_;
    for (platform::Hwnd h : all) {
        Window* w = find(h);
        if (w == nullptr || !chosen(*w)) {
            continue;
        }
        // Children first, so each goes from a parent that still lists it.
        std::vector<platform::Hwnd> stack{h};
        std::vector<platform::Hwnd> order;
        // Collects parents before their children, and the loop below goes through them backwards.
        // For A holding B and C, with D in B, the order is A, C, B, D, so removal runs D, B, C, A.
        // The choice is made for A alone; what it contains goes with it, whichever thread made it.
        while (!stack.empty()) {
            const platform::Hwnd next = stack.back();
            stack.pop_back();
            order.push_back(next);
            if (Window* n = find(next)) {
                stack.insert(stack.end(), n->children.begin(), n->children.end());
            }
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (Window* n = find(*it)) {
                n->destroying = true;
                remove(*n);
            }
        }
    }
}

platform::LResult WindowManager::call(Window& window, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam) {
    // The guard keeps the object in memory until the handler returns, even if the handler destroys
    // the window. Dialog state comes before a control, a control before the class procedure, and
    // the default handling is left for windows with none of these.
    CallGuard guard(*this, window);
    if (window.dialog) {
        return station_.dialogs().windowProc(window, message, wParam, lParam);
    }
    if (window.control) {
        return window.control->handle(station_, window, message, wParam, lParam);
    }
    if (window.windowClass->procedure != nullptr) {
        const kernel::ProgramScope program;
        return window.windowClass->procedure(window.windowClass->context, window.handle, message,
                                             wParam, lParam);
    }
    return station_.defaults().call(window, message, wParam, lParam);
}

// Windows keep a pointer to their queue. It stays good as the map grows, since the map holds the
// queues by unique_ptr, but a thread's windows have to go before its queue does.
MessageQueue& WindowManager::queueFor(kernel::SimThread& thread) {
    auto it = queues_.find(thread.id());
    if (it == queues_.end()) {
        it = queues_
                 .emplace(thread.id(), std::make_unique<MessageQueue>(station_.scheduler(),
                                                                      thread.process(), &thread))
                 .first;
    }
    return *it->second;
}

MessageQueue* WindowManager::findQueue(std::uint32_t threadId) {
    auto it = queues_.find(threadId);
    return it == queues_.end() ? nullptr : it->second.get();
}

void WindowManager::removeThreadQueue(std::uint32_t threadId) {
    queues_.erase(threadId);
}

void WindowManager::removeProcessQueues(std::uint32_t processId) {
    for (auto it = queues_.begin(); it != queues_.end();) {
        if (it->second->processId() == processId) {
            // erase returns the next position, so the iterator is advanced only when nothing was
            // erased.
            it = queues_.erase(it);
        } else {
            ++it;
        }
    }
}

Window& WindowManager::topLevelOf(Window& window) {
    Window* w = &window;
    while (w->isChild()) {
        Window* parent = parentOf(*w);
        // If the parent is gone, the highest window reached so far stands in for the top-level
        // one.
        if (parent == nullptr) {
            break;
        }
        w = parent;
    }
    return *w;
}

// A window counts as its own ancestor. The climb follows parents only and ends at a top-level
// window, so an owner is not an ancestor of its pop-ups.
bool WindowManager::isAncestor(const Window& ancestor, const Window& window) {
    const Window* w = &window;
    while (w != nullptr) {
        if (w == &ancestor) {
            return true;
        }
        w = w->isChild() ? find(w->parent) : nullptr;
    }
    return false;
}

bool WindowManager::visible(const Window& window) {
    const Window* w = &window;
    while (w != nullptr) {
        if (!w->visibleFlag()) {
            return false;
        }
        w = w->isChild() ? find(w->parent) : nullptr;
    }
    return true;
}

// One disabled parent is enough: a button with its own flag clear still counts as disabled in a
// disabled dialog.
bool WindowManager::enabled(const Window& window) {
    const Window* w = &window;
    while (w != nullptr) {
        if (!w->enabledFlag()) {
            return false;
        }
        w = w->isChild() ? find(w->parent) : nullptr;
    }
    return true;
}

Window* WindowManager::child(const Window& parent, std::uint32_t id) {
    for (platform::Hwnd h : parent.children) {
        Window* c = find(h);
        if (c != nullptr && c->id == id) {
            return c;
        }
    }
    return nullptr;
}

Window* WindowManager::descendant(const Window& root, std::uint32_t id) {
    for (platform::Hwnd h : root.children) {
        Window* c = find(h);
        if (c == nullptr) {
            continue;
        }
        if (c->id == id) {
            return c;
        }
        // A child's whole subtree is searched before the next sibling: if the first child contains
        // id 7 and the second child has id 7 itself, the one inside the first is returned.
        if (Window* deeper = descendant(*c, id)) {
            return deeper;
        }
    }
    return nullptr;
}

// A null class name or title matches any window. The walk goes front to back, so of several
// matches the frontmost wins, and windows being destroyed are passed over.
Window* WindowManager::findTopLevel(const char16_t* className, const char16_t* title) {
    for (platform::Hwnd h : zOrder_) {
        Window* w = find(h);
        if (w == nullptr || w->destroying) {
            continue;
        }
        if (className != nullptr && !fs::namesEqual(w->windowClass->name, className)) {
            continue;
        }
        if (title != nullptr && !fs::namesEqual(w->text, title)) {
            continue;
        }
        return w;
    }
    return nullptr;
}

platform::Rect WindowManager::frameOf(const Window& window) {
    if (window.shellPresented) {
        return {};
    }
    return station_.display().frame(window.style, window.exStyle);
}

bool WindowManager::presentedByShell(std::uint32_t style, bool child, bool messageBox) const {
    // The whole kWsCaption mask has to be set; in Win32 it combines two bits, and a plain border
    // sets just one of them.
    return station_.display().profile().handheldShell && !child && !messageBox &&
           (style & platform::kWsCaption) == platform::kWsCaption;
}

// Works with screenRect, each calling the other one level further up until a top-level window ends
// the climb. A window at 100, 50 with a frame of 4 left and 24 above has its client origin at 104,
// 74; a child at 10, 10 in it is then at 114, 84 on the screen.
platform::Point WindowManager::clientOrigin(const Window& window) {
    const platform::Rect frame = frameOf(window);
    const platform::Rect outer = screenRect(window);
    return {outer.left + frame.left, outer.top + frame.top};
}

platform::Rect WindowManager::screenRect(const Window& window) {
    Window* parent = window.isChild() ? find(window.parent) : nullptr;
    if (parent == nullptr) {
        return window.rect;
    }
    const platform::Point origin = clientOrigin(*parent);
    return {origin.x + window.rect.left, origin.y + window.rect.top, origin.x + window.rect.right,
            origin.y + window.rect.bottom};
}

platform::Rect WindowManager::clientRect(const Window& window) {
    const platform::Rect frame = frameOf(window);
    const std::int32_t w = window.rect.width() - frame.left - frame.right;
    const std::int32_t h = window.rect.height() - frame.top - frame.bottom;
    // A window smaller than its frame has an empty client area, not a negative one: width 5 with 4
    // on each side gives -3, which becomes 0.
    return {0, 0, std::max(w, 0), std::max(h, 0)};
}

}  // namespace sim::ui
