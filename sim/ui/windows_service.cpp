/*
 * Answers a program's windowing calls by checking the arguments and passing the work to the
 * station's components. A call opens a scope with the scheduler, learns from it which simulated
 * thread is calling, looks up the window and hands over. Failures are recorded in that thread's
 * last error and returned as false, zero, -1 or a null handle, whichever the call's type allows.
 * Text, erasing and painting are asked of a window by messages through the router, so program code
 * may run in the middle of such a call. The dialog item helpers are built from the other calls
 * here and open no scope of their own.
 */
#include "sim/ui/windows_service.h"

#include <algorithm>

#include "platform/controls.h"

namespace sim::ui {

namespace {
// Puts a handle into the type getWindowLong returns, for the index that asks for the parent or
// owner.
platform::LParam param(platform::Hwnd h) {
    return static_cast<platform::LParam>(h.value);
}
}  // namespace

// The result must be held in a named local for the whole call: the calling thread is read from it,
// and a discarded temporary would end the scope at once. Scopes nest when one call is built on
// another, as dialogBoxParam is on dialogBoxIndirectParam.
kernel::CallScope WindowsService::enter(const char* call, std::uint64_t argument) {
    return station_.scheduler().enterCall(call, argument);
}

// The result is false in every case, so a caller can write "done || fail(self, error)" and both
// record the error and return. Callers with another return type ignore it and return their own
// sign of failure.
bool WindowsService::fail(kernel::SimThread& self, std::uint32_t error) {
    self.lastError = error;
    return false;
}

// Looks the handle up and records the error for a dead one, so callers only need to return. Calls
// for which a missing window is an ordinary answer, such as isWindow, ask the window manager
// directly and leave the last error alone.
Window* WindowsService::window(kernel::SimThread& self, platform::Hwnd handle) {
    Window* w = station_.windows().find(handle);
    if (w == nullptr) {
        self.lastError = platform::kErrorInvalidWindowHandle;
    }
    return w;
}

// --- Classes ---

std::uint16_t WindowsService::registerClass(const platform::WindowClass& windowClass) {
    const kernel::CallScope scope = enter("registerClass", 0);
    kernel::SimThread& self = scope.thread();
    // Classes are kept under the process id, the same key createWindowEx searches by and
    // processEnded clears by. Zero stands for failure, with the reason in the last error.
    const auto atom = station_.classes().add(process_.id(), windowClass);
    if (!atom) {
        fail(self, atom.error());
        return 0;
    }
    return *atom;
}

bool WindowsService::unregisterClass(const char16_t* className, platform::Module) {
    const kernel::CallScope scope = enter("unregisterClass", 0);
    kernel::SimThread& self = scope.thread();
    if (className == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    const auto removed = station_.classes().remove(process_.id(), className);
    // The error is read only when the removal failed, because the right side of the "or" is not
    // evaluated otherwise.
    return removed || fail(self, removed.error());
}

// --- Windows ---

platform::Hwnd WindowsService::createWindowEx(std::uint32_t exStyle, const char16_t* className,
                                              const char16_t* title, std::uint32_t style,
                                              std::int32_t x, std::int32_t y, std::int32_t width,
                                              std::int32_t height, platform::Hwnd parent,
                                              std::uint32_t menuOrId, platform::Module instance,
                                              void* createParam) {
    const kernel::CallScope scope = enter("createWindowEx", style);
    kernel::SimThread& self = scope.thread();
    // A null class name takes the same path as an unknown one: cls is null in both cases and the
    // program gets the same error.
    ClassEntry* cls =
        className != nullptr ? station_.classes().find(process_.id(), className) : nullptr;
    if (cls == nullptr) {
        fail(self, platform::kErrorCannotFindWndClass);
        return {};
    }
    CreateRequest request;
    request.exStyle = exStyle;
    request.windowClass = cls;
    request.title = title;
    request.style = style;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.parent = parent;
    request.menuOrId = menuOrId;
    request.instance = instance;
    request.createParam = createParam;
    // The result holds either the new window or an error code. Only the handle leaves this call,
    // so the program has no pointer to a Window that could go stale.
    const auto created = station_.windows().create(self, request);
    if (!created) {
        fail(self, created.error());
        return {};
    }
    return (*created)->handle;
}

bool WindowsService::destroyWindow(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("destroyWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    const auto destroyed = station_.windows().destroy(self, handle);
    return destroyed || fail(self, destroyed.error());
}

// A miss is an ordinary answer: the program gets the null handle, and no last error is set here.
platform::Hwnd WindowsService::findWindow(const char16_t* className, const char16_t* title) {
    const kernel::CallScope scope = enter("findWindow", 0);
    Window* w = station_.windows().findTopLevel(className, title);
    return w != nullptr ? w->handle : platform::kNullHwnd;
}

// Asking about a dead handle is not a mistake, so the lookup bypasses the helper that would record
// an error.
bool WindowsService::isWindow(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("isWindow", handle.value);
    return station_.windows().find(handle) != nullptr;
}

bool WindowsService::showWindow(platform::Hwnd handle, int command) {
    const kernel::CallScope scope = enter("showWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // The null test has to stay on the left, since it guards the use of w on the right. For a dead
    // handle the result is false and the error is already recorded. The calls below that move,
    // order or enable a window have the same form.
    return w != nullptr && station_.placement().show(*w, command);
}

bool WindowsService::updateWindow(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("updateWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return false;
    }
    // The paint message is sent at once instead of waiting for the message loop, and the frame is
    // drawn before the program paints inside it. A window that is hidden or needs no paint gets no
    // message, yet the call succeeds. The window is not used after the send, because its handler
    // may destroy it.
    if (w->needsPaint() && station_.windows().visible(*w)) {
        station_.painting().paintFrame(*w);
        station_.router().send(self, handle, platform::kWmPaint, 0, 0);
    }
    return true;
}

bool WindowsService::invalidateRect(platform::Hwnd handle, const platform::Rect* rect,
                                    bool erase) {
    const kernel::CallScope scope = enter("invalidateRect", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return false;
    }
    // A window that does not clip its children has them painted again where they lie.
    const bool children = (w->style & platform::kWsClipChildren) == 0;
    // A null rectangle is passed on as it is; the station's rotate uses null in the same way to
    // have whole windows drawn anew.
    station_.painting().invalidate(*w, rect, erase, children);
    return true;
}

bool WindowsService::validateRect(platform::Hwnd handle, const platform::Rect* rect) {
    const kernel::CallScope scope = enter("validateRect", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return false;
    }
    // The area to repaint is one rectangle, so it can be cleared only as a whole. With an update
    // of 0,0 to 100,100, a rect of 0,0 to 50,100 leaves an intersection smaller than the update
    // and nothing is cleared, while 0,0 to 200,200 intersects to exactly the update and clears it.
    // The call returns true either way.
    if (rect == nullptr) {
        station_.painting().validate(*w, false);
    } else if (gdi::intersect(*rect, w->update) == w->update) {
        station_.painting().validate(*w, false);  // one rectangle: only a whole one goes
    }
    return true;
}

platform::Hdc WindowsService::beginPaint(platform::Hwnd handle, platform::PaintStruct* paint) {
    const kernel::CallScope scope = enter("beginPaint", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // Both cases return a null context, but only a dead handle sets the last error.
    if (w == nullptr || paint == nullptr) {
        return {};
    }
    // The context has to exist before the erase message is sent, because the message carries it as
    // its first parameter. The program's struct also gets the context and region before the send,
    // and only values copied from begun are used after it, so a handler that destroys the window
    // does no harm to these lines.
    const WindowPainting::Begun begun = station_.painting().begin(*w, process_.id());
    paint->hdc = begun.dc;
    paint->rcPaint = begun.region;
    // True means the program still has to erase the background itself. If no erase is due, no
    // message is sent and the flag is false. If one is due, a handler that returns 0 has not
    // erased and the flag is true, while any other answer makes it false.
    paint->fErase =
        begun.erase &&
        station_.router().send(self, handle, platform::kWmEraseBkgnd, begun.dc.value, 0) == 0;
    return begun.dc;
}

bool WindowsService::endPaint(platform::Hwnd handle, const platform::PaintStruct* paint) {
    const kernel::CallScope scope = enter("endPaint", handle.value);
    gdi::GdiObjects* objects = station_.gdi();
    // The window handle only labels the call. What is closed is the context beginPaint stored in
    // the struct, so the program must bring back the same struct with that field unchanged.
    // Without attached drawing objects there is nothing to close and the result is false.
    return paint != nullptr && objects != nullptr && objects->closeDc(paint->hdc);
}

bool WindowsService::moveWindow(platform::Hwnd handle, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, bool repaint) {
    const kernel::CallScope scope = enter("moveWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && station_.placement().move(*w, x, y, width, height, repaint);
}

bool WindowsService::setWindowPos(platform::Hwnd handle, platform::Hwnd insertAfter, std::int32_t x,
                                  std::int32_t y, std::int32_t cx, std::int32_t cy,
                                  std::uint32_t flags) {
    const kernel::CallScope scope = enter("setWindowPos", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && station_.placement().setPos(*w, insertAfter, x, y, cx, cy, flags);
}

bool WindowsService::bringWindowToTop(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("bringWindowToTop", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // The four zeros are placeholders that the two flags tell setPos to ignore. Without the flags
    // they would ask for a window at 0,0 with no size.
    return w != nullptr && station_.placement().setPos(*w, platform::kHwndTop, 0, 0, 0, 0,
                                                       platform::kSwpNoMove | platform::kSwpNoSize);
}

bool WindowsService::getWindowRect(platform::Hwnd handle, platform::Rect* rect) {
    const kernel::CallScope scope = enter("getWindowRect", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr || rect == nullptr) {
        // Two failures share this line. For a dead handle the left side is false, so the
        // expression stops there and the invalid handle error stays. For a live window with a null
        // rect, fail records the invalid parameter and also gives false. getClientRect and
        // mapDialogRect use the same form.
        return w != nullptr && fail(self, platform::kErrorInvalidParameter);
    }
    *rect = station_.windows().screenRect(*w);
    return true;
}

bool WindowsService::getClientRect(platform::Hwnd handle, platform::Rect* rect) {
    const kernel::CallScope scope = enter("getClientRect", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr || rect == nullptr) {
        return w != nullptr && fail(self, platform::kErrorInvalidParameter);
    }
    *rect = station_.windows().clientRect(*w);
    return true;
}

bool WindowsService::clientToScreen(platform::Hwnd handle, platform::Point* point) {
    const kernel::CallScope scope = enter("clientToScreen", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr || point == nullptr) {
        return false;
    }
    // The origin is where the client area's top left corner lies on the screen. With an origin of
    // 10,36 the client point 5,4 becomes 15,40. A null point gives false without setting an error.
    const platform::Point origin = station_.windows().clientOrigin(*w);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool WindowsService::screenToClient(platform::Hwnd handle, platform::Point* point) {
    const kernel::CallScope scope = enter("screenToClient", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr || point == nullptr) {
        return false;
    }
    // The reverse of clientToScreen: with the origin at 10,36 the screen point 15,40 becomes 5,4.
    // Points left of or above the client area come out negative, so the screen's 0,0 becomes
    // -10,-36.
    const platform::Point origin = station_.windows().clientOrigin(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

platform::LParam WindowsService::getWindowLong(platform::Hwnd handle, int index) {
    const kernel::CallScope scope = enter("getWindowLong", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // Zero may be a stored value as well as a sign of failure. Only the failing paths set the last
    // error here.
    if (w == nullptr) {
        return 0;
    }
    switch (index) {
        case platform::kGwlStyle:
            return static_cast<platform::LParam>(w->style);
        case platform::kGwlExStyle:
            return static_cast<platform::LParam>(w->exStyle);
        case platform::kGwlId:
            return static_cast<platform::LParam>(w->id);
        case platform::kGwlUserData:
            return w->userData;
        case platform::kGwlHInstance:
            return static_cast<platform::LParam>(w->instance.value);
        case platform::kGwlHwndParent:
            return param(w->isChild() ? w->parent : w->owner);
        default:
            break;
    }
    // The two dialog indices count only for a window that has dialog state, and that must be
    // tested before the state is read. For an ordinary window they fall through to the invalid
    // parameter error.
    if (w->dialog && index == platform::kDwlMsgResult) {
        return w->dialog->msgResult;
    }
    if (w->dialog && index == platform::kDwlUser) {
        return w->dialog->user;
    }
    fail(self, platform::kErrorInvalidParameter);
    return 0;
}

platform::LParam WindowsService::setWindowLong(platform::Hwnd handle, int index,
                                               platform::LParam value) {
    const kernel::CallScope scope = enter("setWindowLong", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return 0;
    }
    // Style, extended style and id are 32 bits wide and take the low half of a wider value. The
    // user data and the dialog words store the value whole, since a program may keep a pointer
    // there.
    const auto bits = static_cast<std::uint32_t>(value);
    platform::LParam old = 0;
    switch (index) {
        case platform::kGwlStyle:
            // The child bit is cut out of the new value and the present one put in its place. A
            // child window given 0 therefore ends with kWsChild alone, and a top-level window
            // given kWsChild ends with 0.
            old = static_cast<platform::LParam>(w->style);
            // Whether a window is a child is fixed when it is made.
            w->style = (bits & ~platform::kWsChild) | (w->style & platform::kWsChild);
            // A new style can alter how the window looks, so it is marked for painting. The other
            // indices are only stored.
            station_.placement().invalidate(*w, true);
            return old;
        case platform::kGwlExStyle:
            old = static_cast<platform::LParam>(w->exStyle);
            w->exStyle = bits;
            return old;
        case platform::kGwlId:
            old = static_cast<platform::LParam>(w->id);
            w->id = bits;
            return old;
        case platform::kGwlUserData:
            old = w->userData;
            w->userData = value;
            return old;
        default:
            break;
    }
    if (w->dialog && index == platform::kDwlMsgResult) {
        old = w->dialog->msgResult;
        w->dialog->msgResult = value;
        return old;
    }
    if (w->dialog && index == platform::kDwlUser) {
        old = w->dialog->user;
        w->dialog->user = value;
        return old;
    }
    // The instance and the parent can be read through getWindowLong but have no case above, so an
    // attempt to set them ends here.
    fail(self, platform::kErrorInvalidParameter);
    return 0;
}

bool WindowsService::setWindowText(platform::Hwnd handle, const char16_t* text) {
    const kernel::CallScope scope = enter("setWindowText", handle.value);
    kernel::SimThread& self = scope.thread();
    if (window(self, handle) == nullptr) {
        return false;
    }
    // The text goes as a message, so the window's own procedure decides what to do with it. The
    // pointer travels in the last parameter and is the caller's own, not a copy.
    return station_.router().send(self, handle, platform::kWmSetText, 0,
                                  reinterpret_cast<platform::LParam>(text)) != 0;
}

int WindowsService::getWindowText(platform::Hwnd handle, char16_t* buffer, int capacity) {
    const kernel::CallScope scope = enter("getWindowText", handle.value);
    kernel::SimThread& self = scope.thread();
    // The handle is tested first, so a dead one sets its error even when the buffer is bad too. A
    // null buffer or a capacity below one gives 0 with no error.
    if (window(self, handle) == nullptr || buffer == nullptr || capacity <= 0) {
        return 0;
    }
    // The buffer is made an empty string before the message goes out, so a procedure that does not
    // answer leaves no old contents for the program to read as the title.
    buffer[0] = u'\0';
    return static_cast<int>(station_.router().send(self, handle, platform::kWmGetText,
                                                   static_cast<platform::WParam>(capacity),
                                                   reinterpret_cast<platform::LParam>(buffer)));
}

int WindowsService::getWindowTextLength(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("getWindowTextLength", handle.value);
    kernel::SimThread& self = scope.thread();
    if (window(self, handle) == nullptr) {
        return 0;
    }
    // The window's procedure gives the length, so a procedure that answers kWmGetText itself
    // should answer this message to match. Zero means either no text or a dead handle, and only
    // the latter sets the error in this call.
    return static_cast<int>(station_.router().send(self, handle, platform::kWmGetTextLength, 0, 0));
}

int WindowsService::getClassName(platform::Hwnd handle, char16_t* buffer, int capacity) {
    const kernel::CallScope scope = enter("getClassName", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr || buffer == nullptr || capacity <= 0) {
        return 0;
    }
    // The name is read from the class entry without a message. copyText takes its capacity and
    // buffer in the form of message parameters, hence the casts.
    return static_cast<int>(DefaultProcedure::copyText(w->windowClass->name,
                                                       static_cast<platform::WParam>(capacity),
                                                       reinterpret_cast<platform::LParam>(buffer)));
}

// A null result is also the ordinary answer for a window without parent or owner; the last error
// is set here only for a dead handle.
platform::Hwnd WindowsService::getParent(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("getParent", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return {};
    }
    // As on the platform: the parent of a child, the owner of a pop-up.
    return w->isChild() ? w->parent : w->owner;
}

platform::Hwnd WindowsService::getWindow(platform::Hwnd handle, std::uint32_t command) {
    const kernel::CallScope scope = enter("getWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return {};
    }
    WindowManager& windows = station_.windows();
    // Owner and first child depend on this window alone, so they are answered before a list of
    // siblings is chosen.
    if (command == platform::kGwOwner) {
        return w->owner;
    }
    if (command == platform::kGwChild) {
        return w->children.empty() ? platform::kNullHwnd : w->children.front();
    }
    // Top-level windows are siblings in the station's z-order, and a child's siblings are its
    // parent's children. The list is borrowed by pointer, which holds because nothing below sends
    // a message or changes a window.
    const std::vector<platform::Hwnd>* siblings = &windows.zOrder();
    if (Window* parent = w->isChild() ? windows.find(w->parent) : nullptr) {
        siblings = &parent->children;
    }
    // front and back may not be called on an empty list, so that case leaves first.
    if (siblings->empty()) {
        return {};
    }
    // The search may end without a hit, which is why the next and previous cases test for the end
    // first. With siblings 1, 2, 3 and handle 2, first is 1, last is 3, next is 3 and previous is
    // 1. Next of 3 and previous of 1 are null without an error; only an unknown command sets one.
    auto at = std::find(siblings->begin(), siblings->end(), handle);
    switch (command) {
        case platform::kGwHwndFirst:
            return siblings->front();
        case platform::kGwHwndLast:
            return siblings->back();
        case platform::kGwHwndNext:
            return at != siblings->end() && at + 1 != siblings->end() ? *(at + 1)
                                                                      : platform::kNullHwnd;
        case platform::kGwHwndPrev:
            return at != siblings->end() && at != siblings->begin() ? *(at - 1)
                                                                    : platform::kNullHwnd;
        default:
            fail(self, platform::kErrorInvalidParameter);
            return {};
    }
}

bool WindowsService::enableWindow(platform::Hwnd handle, bool enable) {
    const kernel::CallScope scope = enter("enableWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && station_.placement().enable(*w, enable);
}

bool WindowsService::isWindowEnabled(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("isWindowEnabled", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && w->enabledFlag();
}

bool WindowsService::isWindowVisible(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("isWindowVisible", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && station_.windows().visible(*w);
}

bool WindowsService::isIconic(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("isIconic", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    return w != nullptr && w->minimised();
}

bool WindowsService::setForegroundWindow(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("setForegroundWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    // Placement gets the bare handle with no lookup here, and whatever its reason for refusing,
    // the program is told that the handle is invalid.
    return station_.placement().setForeground(handle) ||
           fail(self, platform::kErrorInvalidWindowHandle);
}

platform::Hwnd WindowsService::getForegroundWindow() {
    const kernel::CallScope scope = enter("getForegroundWindow", 0);
    return station_.windows().foreground;
}

platform::Hwnd WindowsService::setActiveWindow(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("setActiveWindow", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    if (w == nullptr) {
        return {};
    }
    // The old window must be read before activate, which may replace it. The station keeps one
    // foreground window for the whole machine, so the value returned may belong to another thread.
    const platform::Hwnd old = station_.windows().foreground;
    station_.placement().activate(*w);
    return old;
}

platform::Hwnd WindowsService::getActiveWindow() {
    const kernel::CallScope scope = enter("getActiveWindow", 0);
    kernel::SimThread& self = scope.thread();
    Window* w = station_.windows().find(station_.windows().foreground);
    // The foreground window is shared by the machine, but a thread is told of it only when the
    // window is its own. Otherwise it gets null, which is no error. The lookup also covers a
    // foreground handle that is null or no longer live.
    return w != nullptr && w->threadId == self.id() ? w->handle : platform::kNullHwnd;
}

platform::Hwnd WindowsService::setFocus(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("setFocus", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = nullptr;
    // A null handle is allowed: w stays null and placement is asked to leave the thread with no
    // focus window. Only a non-null handle is looked up, and a dead one ends the call before the
    // focus changes.
    if (handle.valid() && (w = window(self, handle)) == nullptr) {
        return {};
    }
    bool ok = false;
    // Success comes back separately through ok, because a null old handle may only mean that no
    // window had the focus before.
    const platform::Hwnd old = station_.placement().setFocus(self.id(), w, &ok);
    if (!ok) {
        fail(self, platform::kErrorAccessDenied);
    }
    return old;
}

platform::Hwnd WindowsService::getFocus() {
    const kernel::CallScope scope = enter("getFocus", 0);
    kernel::SimThread& self = scope.thread();
    Window* w = station_.windows().find(station_.windows().focus);
    // The same rule as in getActiveWindow: a focus window of another thread is reported as null.
    return w != nullptr && w->threadId == self.id() ? w->handle : platform::kNullHwnd;
}

// --- Dialog items ---

platform::Hwnd WindowsService::getDlgItem(platform::Hwnd dialog, int id) {
    const kernel::CallScope scope = enter("getDlgItem", static_cast<std::uint32_t>(id));
    kernel::SimThread& self = scope.thread();
    Window* d = window(self, dialog);
    if (d == nullptr) {
        return {};
    }
    // Ids are stored unsigned, so an id of -1 is searched for as 4294967295. An item that does not
    // exist gets the same error as a dead dialog handle.
    Window* item = station_.windows().child(*d, static_cast<std::uint32_t>(id));
    if (item == nullptr) {
        fail(self, platform::kErrorInvalidWindowHandle);
        return {};
    }
    return item->handle;
}

int WindowsService::getDlgCtrlId(platform::Hwnd handle) {
    const kernel::CallScope scope = enter("getDlgCtrlId", handle.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // The cast undoes the one in getDlgItem, so an id stored as 4294967295 is returned as -1. Zero
    // may be a real id; a dead handle differs by its last error.
    return w != nullptr ? static_cast<int>(w->id) : 0;
}

bool WindowsService::setDlgItemText(platform::Hwnd dialog, int id, const char16_t* text) {
    // The lookup and the text call each open and close a scope, so none is needed here. Whichever
    // of them fails has already recorded the error, and the helpers below rely on this too.
    const platform::Hwnd item = getDlgItem(dialog, id);
    return item.valid() && setWindowText(item, text);
}

int WindowsService::getDlgItemText(platform::Hwnd dialog, int id, char16_t* buffer, int capacity) {
    const platform::Hwnd item = getDlgItem(dialog, id);
    return item.valid() ? getWindowText(item, buffer, capacity) : 0;
}

platform::LResult WindowsService::sendDlgItemMessage(platform::Hwnd dialog, int id,
                                                     std::uint32_t message, platform::WParam wParam,
                                                     platform::LParam lParam) {
    const platform::Hwnd item = getDlgItem(dialog, id);
    // A missing item gives 0, which the item's own answer may be as well; the last error left by
    // getDlgItem marks the difference.
    return item.valid() ? sendMessage(item, message, wParam, lParam) : 0;
}

bool WindowsService::checkDlgButton(platform::Hwnd dialog, int id, std::uint32_t check) {
    const platform::Hwnd item = getDlgItem(dialog, id);
    if (!item.valid()) {
        return false;
    }
    // The answer to the message is not looked at: true means only that the item exists.
    sendMessage(item, platform::kBmSetCheck, check, 0);
    return true;
}

std::uint32_t WindowsService::isDlgButtonChecked(platform::Hwnd dialog, int id) {
    const platform::Hwnd item = getDlgItem(dialog, id);
    return item.valid() ? static_cast<std::uint32_t>(sendMessage(item, platform::kBmGetCheck, 0, 0))
                        : 0;
}

bool WindowsService::checkRadioButton(platform::Hwnd dialog, int first, int last, int check) {
    bool any = false;
    // Both ends of the range count, and ids without an item are skipped. With first 10, last 12
    // and check 11, the items 10 and 12 are unchecked and 11 is checked. A check outside the range
    // unchecks them all. The result is false if no item was found, which includes a first greater
    // than last.
    for (int id = first; id <= last; ++id) {
        const platform::Hwnd item = getDlgItem(dialog, id);
        if (item.valid()) {
            sendMessage(item, platform::kBmSetCheck,
                        id == check ? platform::kBstChecked : platform::kBstUnchecked, 0);
            any = true;
        }
    }
    return any;
}

// --- Messages ---

platform::LResult WindowsService::sendMessage(platform::Hwnd handle, std::uint32_t message,
                                              platform::WParam wParam, platform::LParam lParam) {
    const kernel::CallScope scope = enter("sendMessage", message);
    kernel::SimThread& self = scope.thread();
    // The handle goes to the router without a lookup here, so the router decides what a dead or
    // special handle means. The same holds for postMessage.
    return station_.router().send(self, handle, message, wParam, lParam);
}

bool WindowsService::postMessage(platform::Hwnd handle, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) {
    const kernel::CallScope scope = enter("postMessage", message);
    kernel::SimThread& self = scope.thread();
    return station_.router().post(self, handle, message, wParam, lParam);
}

void WindowsService::postQuitMessage(int exitCode) {
    // The cast serves only the scope's label, where -1 shows as 4294967295; the router gets the
    // exit code with its sign. No window takes part, since the request is made for the calling
    // thread.
    const kernel::CallScope scope = enter("postQuitMessage", static_cast<std::uint32_t>(exitCode));
    kernel::SimThread& self = scope.thread();
    station_.router().postQuit(self, exitCode);
}

int WindowsService::getMessage(platform::Msg* msg, platform::Hwnd handle, std::uint32_t filterMin,
                               std::uint32_t filterMax) {
    const kernel::CallScope scope = enter("getMessage", handle.value);
    kernel::SimThread& self = scope.thread();
    // The result has more than two meanings: -1 reports a failure and is not zero, so a loop that
    // tests only for a non-zero result would carry on with a message that was not filled in.
    if (msg == nullptr) {
        fail(self, platform::kErrorInvalidParameter);
        return -1;
    }
    return station_.router().getMessage(self, msg, handle, filterMin, filterMax);
}

bool WindowsService::peekMessage(platform::Msg* msg, platform::Hwnd handle, std::uint32_t filterMin,
                                 std::uint32_t filterMax, std::uint32_t remove) {
    const kernel::CallScope scope = enter("peekMessage", handle.value);
    kernel::SimThread& self = scope.thread();
    // A null msg gives false, the same as finding no message, and sets no error, unlike
    // getMessage.
    return msg != nullptr &&
           station_.router().peekMessage(self, msg, handle, filterMin, filterMax, remove);
}

bool WindowsService::translateMessage(const platform::Msg* msg) {
    const kernel::CallScope scope = enter("translateMessage", 0);
    kernel::SimThread& self = scope.thread();
    return msg != nullptr && station_.router().translate(self, *msg);
}

platform::LResult WindowsService::dispatchMessage(const platform::Msg* msg) {
    // The label is worked out before the null test further down, so it needs its own guard.
    const kernel::CallScope scope = enter("dispatchMessage", msg != nullptr ? msg->message : 0);
    kernel::SimThread& self = scope.thread();
    return msg != nullptr ? station_.router().dispatch(self, *msg) : 0;
}

bool WindowsService::isDialogMessage(platform::Hwnd dialog, platform::Msg* msg) {
    const kernel::CallScope scope = enter("isDialogMessage", dialog.value);
    kernel::SimThread& self = scope.thread();
    // The dialog handle is not looked up here. The message is passed by reference to the dialog
    // manager, which answers whether it has dealt with it; if so, the program should not dispatch
    // it again.
    return msg != nullptr && station_.dialogs().isDialogMessage(self, dialog, *msg);
}

platform::LResult WindowsService::defWindowProc(platform::Hwnd handle, std::uint32_t message,
                                                platform::WParam wParam, platform::LParam lParam) {
    const kernel::CallScope scope = enter("defWindowProc", message);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, handle);
    // Default handling runs only on the window's own thread. A call from another thread returns 0,
    // and no error is set for that case.
    if (w == nullptr || w->threadId != self.id()) {
        return 0;
    }
    return station_.defaults().call(*w, message, wParam, lParam);
}

// --- Dialogs ---

const platform::DialogTemplate* WindowsService::findTemplate(kernel::SimThread& self,
                                                             platform::Module instance,
                                                             const platform::NameOrId& name) {
    const platform::DialogTemplate* found =
        resources_ != nullptr ? resources_->findDialog(instance, name) : nullptr;
    // The error is set here only when the program has no resources at all. If there are resources
    // but the lookup misses, this code adds no error to what findDialog did.
    if (found == nullptr && resources_ == nullptr) {
        self.lastError = platform::kErrorResourceNameNotFound;
    }
    return found;
}

std::intptr_t WindowsService::dialogBoxParam(platform::Module instance,
                                             platform::NameOrId templateName, platform::Hwnd owner,
                                             platform::DialogProc procedure, void* context,
                                             platform::LParam initParam) {
    const kernel::CallScope scope = enter("dialogBoxParam", templateName.ordinal);
    kernel::SimThread& self = scope.thread();
    // The template is only looked up here; the owner check and the dialog itself are left to the
    // indirect call, which opens a scope inside this one.
    const platform::DialogTemplate* dialog = findTemplate(self, instance, templateName);
    if (dialog == nullptr) {
        return -1;
    }
    return dialogBoxIndirectParam(instance, *dialog, owner, procedure, context, initParam);
}

std::intptr_t WindowsService::dialogBoxIndirectParam(platform::Module instance,
                                                     const platform::DialogTemplate& dialog,
                                                     platform::Hwnd owner,
                                                     platform::DialogProc procedure, void* context,
                                                     platform::LParam initParam) {
    const kernel::CallScope scope = enter("dialogBoxIndirectParam", dialog.id.ordinal);
    kernel::SimThread& self = scope.thread();
    // A null owner is allowed and passes. Any other owner must be live, which is tested before any
    // part of the dialog is made.
    if (owner.valid() && station_.windows().find(owner) == nullptr) {
        fail(self, platform::kErrorInvalidWindowHandle);
        return -1;
    }
    // The values are matched to the fields by position, so this list must follow the order in
    // DialogRequest; createDialogIndirectParam has the same list. The template is passed by
    // address and must last until the call returns.
    DialogRequest request{&dialog, instance,  owner, procedure,
                          context, initParam, false, resources_};
    const auto result = station_.dialogs().runModal(self, request);
    if (!result) {
        // The dialog may end without a result and without an error to report. The program then
        // gets -1 with the last error left as it was. A dialog may also end with -1 as its own
        // result, so the value alone does not prove a failure.
        if (result.error() != platform::kErrorSuccess) {
            fail(self, result.error());
        }
        return -1;
    }
    return *result;
}

platform::Hwnd WindowsService::createDialogParam(platform::Module instance,
                                                 platform::NameOrId templateName,
                                                 platform::Hwnd parent,
                                                 platform::DialogProc procedure, void* context,
                                                 platform::LParam initParam) {
    const kernel::CallScope scope = enter("createDialogParam", templateName.ordinal);
    kernel::SimThread& self = scope.thread();
    // Works as in dialogBoxParam, but failure is a null handle, since the result here is a window
    // and not a number.
    const platform::DialogTemplate* dialog = findTemplate(self, instance, templateName);
    if (dialog == nullptr) {
        return {};
    }
    return createDialogIndirectParam(instance, *dialog, parent, procedure, context, initParam);
}

platform::Hwnd WindowsService::createDialogIndirectParam(
    platform::Module instance, const platform::DialogTemplate& dialog, platform::Hwnd parent,
    platform::DialogProc procedure, void* context, platform::LParam initParam) {
    const kernel::CallScope scope = enter("createDialogIndirectParam", dialog.id.ordinal);
    kernel::SimThread& self = scope.thread();
    DialogRequest request{&dialog, instance,  parent, procedure,
                          context, initParam, false,  resources_};
    // Returns as soon as the dialog exists, so the program's own message loop has to serve it,
    // usually through isDialogMessage. Every error from create is recorded, including the success
    // code that the modal call passes over.
    const auto created = station_.dialogs().create(self, request);
    if (!created) {
        fail(self, created.error());
        return {};
    }
    return (*created)->handle;
}

bool WindowsService::endDialog(platform::Hwnd dialog, std::intptr_t result) {
    const kernel::CallScope scope = enter("endDialog", dialog.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, dialog);
    if (w == nullptr || !w->dialog) {
        // A dead handle keeps the error the lookup recorded, while a live window that is not a
        // dialog is reported as an invalid handle.
        return w == nullptr ? false : fail(self, platform::kErrorInvalidWindowHandle);
    }
    return station_.dialogs().end(*w, result);
}

bool WindowsService::mapDialogRect(platform::Hwnd dialog, platform::Rect* rect) {
    const kernel::CallScope scope = enter("mapDialogRect", dialog.value);
    kernel::SimThread& self = scope.thread();
    Window* w = window(self, dialog);
    if (w == nullptr || !w->dialog || rect == nullptr) {
        return w != nullptr && fail(self, platform::kErrorInvalidParameter);
    }
    // The rectangle is both input and output: its dialog units are replaced by pixels. The window
    // is needed because the size of a unit depends on the dialog's font.
    station_.dialogs().mapRect(*w, rect);
    return true;
}

// --- Message boxes and beeps ---

int WindowsService::messageBox(platform::Hwnd owner, const char16_t* text, const char16_t* caption,
                               std::uint32_t type) {
    const kernel::CallScope scope = enter("messageBox", type);
    kernel::SimThread& self = scope.thread();
    // The same owner rule as for a modal dialog: null is allowed, a dead handle is not. Zero
    // reports the failure, so it must not be taken for a button.
    if (owner.valid() && station_.windows().find(owner) == nullptr) {
        fail(self, platform::kErrorInvalidWindowHandle);
        return 0;
    }
    return station_.messageBoxes().run(self, owner, text, caption, type);
}

bool WindowsService::messageBeep(std::uint32_t type) {
    const kernel::CallScope scope = enter("messageBeep", type);
    kernel::SimThread& self = scope.thread();
    // The type is not checked: the beep goes to the station's log under the calling thread and the
    // call succeeds.
    station_.beeps().add(self, type);
    return true;
}

// --- Screen ---

int WindowsService::getSystemMetrics(int index) {
    const kernel::CallScope scope = enter("getSystemMetrics", static_cast<std::uint32_t>(index));
    const Display& display = station_.display();
    const DisplayProfile& p = display.profile();
    // The screen's size is asked of the display itself, while the other measures come from its
    // profile. Horizontal and vertical borders, frames and icons share one figure each. An unknown
    // index gives 0 and sets no error.
    switch (index) {
        case platform::kSmCxScreen:
            return display.width();
        case platform::kSmCyScreen:
            return display.height();
        case platform::kSmCyCaption:
            return p.captionHeight;
        case platform::kSmCxBorder:
        case platform::kSmCyBorder:
            return p.borderWidth;
        case platform::kSmCxDlgFrame:
        case platform::kSmCyDlgFrame:
            return p.dialogFrameWidth;
        case platform::kSmCxIcon:
        case platform::kSmCyIcon:
            return p.iconSize;
        default:
            return 0;
    }
}

bool WindowsService::systemParametersInfo(std::uint32_t action, std::uint32_t, void* value,
                                          std::uint32_t) {
    const kernel::CallScope scope = enter("systemParametersInfo", action);
    kernel::SimThread& self = scope.thread();
    // The work area is the one setting answered. The value must point to a Rect, because the
    // untyped pointer is cast to one; the two unnamed parameters are ignored.
    if (action != platform::kSpiGetWorkArea || value == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    *static_cast<platform::Rect*>(value) = station_.display().workArea();
    return true;
}

// The cases are tried in order and the first that fits decides: reset, query, test, size,
// rotation. A query is therefore answered even when the test flag is set, and a test never turns
// the screen. The mode struct carries answers back as well as requests in.
std::int32_t WindowsService::changeDisplaySettingsEx(const char16_t*, platform::DevMode* mode,
                                                     platform::Hwnd, std::uint32_t flags, void*) {
    const kernel::CallScope scope = enter("changeDisplaySettingsEx", flags);
    Display& display = station_.display();
    if (mode == nullptr) {
        // Back to the settings in the registry: the display's own orientation.
        return station_.rotate(platform::kDmdo0) ? platform::kDispChangeSuccessful
                                                 : platform::kDispChangeFailed;
    }
    // The answer overwrites the orientation field: on a rotatable display it is the three turned
    // positions joined into one mask, otherwise 0.
    if ((mode->dmFields & platform::kDmDisplayQueryOrientation) != 0) {
        mode->dmDisplayOrientation =
            display.profile().rotatable
                ? platform::kDmdo90 | platform::kDmdo180 | platform::kDmdo270
                : 0;
        return platform::kDispChangeSuccessful;
    }
    // Reports the settings now in force and changes nothing.
    if ((flags & platform::kCdsTest) != 0) {
        mode->dmDisplayOrientation = display.orientation();
        mode->dmPelsWidth = static_cast<std::uint32_t>(display.width());
        mode->dmPelsHeight = static_cast<std::uint32_t>(display.height());
        return platform::kDispChangeSuccessful;
    }
    // The size cannot be changed, so a size asked for must be the present one, and only fields
    // flagged in dmFields count. On a screen 240 wide and 320 high, a flagged width of 240 passes
    // and one of 320 is a bad mode. The comparison comes before any turn, so a mode that also asks
    // for a rotation must name the size the screen has now.
    if ((mode->dmFields & (platform::kDmPelsWidth | platform::kDmPelsHeight)) != 0) {
        const bool same = ((mode->dmFields & platform::kDmPelsWidth) == 0 ||
                           mode->dmPelsWidth == static_cast<std::uint32_t>(display.width())) &&
                          ((mode->dmFields & platform::kDmPelsHeight) == 0 ||
                           mode->dmPelsHeight == static_cast<std::uint32_t>(display.height()));
        if (!same) {
            return platform::kDispChangeBadMode;
        }
    }
    if ((mode->dmFields & platform::kDmDisplayOrientation) != 0) {
        // An orientation the display refuses is reported as a bad mode, where the reset case above
        // reports a plain failure. Asking for the present orientation succeeds.
        return station_.rotate(mode->dmDisplayOrientation) ? platform::kDispChangeSuccessful
                                                           : platform::kDispChangeBadMode;
    }
    // Reached when any size given matches and no orientation is flagged, so there is nothing to
    // change.
    return platform::kDispChangeSuccessful;
}

bool WindowsService::initCommonControlsEx(const platform::InitCommonControlsEx* init) {
    const kernel::CallScope scope =
        enter("initCommonControlsEx", init != nullptr ? init->dwIcc : 0);
    kernel::SimThread& self = scope.thread();
    // The struct's size has to match exactly. The control classes asked for only label the call,
    // and no class is registered here.
    if (init == nullptr || init->dwSize != sizeof(platform::InitCommonControlsEx)) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    return true;
}

// --- Fonts ---

platform::Hfont WindowsService::createFontIndirect(const platform::LogFont& font) {
    // Font heights may be negative, and the cast only makes the label unsigned: -12 shows as
    // 4294967284. The font itself is made from the untouched struct.
    const kernel::CallScope scope =
        enter("createFontIndirect", static_cast<std::uint32_t>(font.lfHeight));
    const platform::Hfont made = station_.fonts().create(font, process_.id());
    // Fonts are made under the process id so that processEnded can drop them. If no valid handle
    // comes back, the program is told that memory ran out, whatever the table's reason.
    if (!made.valid()) {
        fail(scope.thread(), platform::kErrorNotEnoughMemory);
    }
    return made;
}

bool WindowsService::getFontInfo(platform::Hfont font, platform::LogFont* info) {
    const kernel::CallScope scope = enter("getFontInfo", font.value);
    kernel::SimThread& self = scope.thread();
    const platform::LogFont* found = station_.fonts().find(font);
    // An unknown font and a null info share one error. On success the program gets a copy, which
    // stays good after the font is deleted.
    if (found == nullptr || info == nullptr) {
        return fail(self, platform::kErrorInvalidHandle);
    }
    *info = *found;
    return true;
}

bool WindowsService::deleteFont(platform::Hfont font) {
    const kernel::CallScope scope = enter("deleteFont", font.value);
    kernel::SimThread& self = scope.thread();
    // Drawing with a handle after its deletion falls back to the system font, through realFont in
    // the station.
    return station_.fonts().remove(font) || fail(self, platform::kErrorInvalidHandle);
}

platform::Hicon WindowsService::loadIcon(platform::Module module, platform::NameOrId id) {
    const kernel::CallScope scope = enter("loadIcon", id.ordinal);
    kernel::SimThread& self = scope.thread();
    // An icon is named by its module and number; the kit names no icon by text.
    if (resources_ == nullptr || !id.isOrdinal) {
        fail(self, platform::kErrorResourceNameNotFound);
        return {};
    }
    // The lookup only proves that the icon exists; its data is not kept, since the handle built
    // below names module and number.
    if (resources_->findIcon(module, id) == nullptr) {
        return {};  // the lookup has left its reason as the last error
    }
    // The module's low 15 bits plus one fill the upper half and the icon's number the lower.
    // Module 2 with icon 101 gives 3 times 65536 plus 101, which is 196709. The added one keeps
    // the handle from being null even for module 0 and icon 0, and the mask keeps the sum within
    // 16 bits. Modules that differ only above those 15 bits give the same handle.
    return platform::Hicon{((module.value & 0x7FFFu) + 1u) << 16 | id.ordinal};
}

}  // namespace sim::ui
