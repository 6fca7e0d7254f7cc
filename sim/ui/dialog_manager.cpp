/*
 * Builds dialog windows from templates and runs them. create and runModal both go through build,
 * which makes the hidden window and its controls and sends kWmInitDialog before showing anything;
 * runModal then disables the owner and loops over messages until end marks the dialog ended.
 * windowProc offers a message to the program's dialog procedure first and passes what it leaves to
 * defaultProcessing, which falls back on the default procedure. Many steps can run program code
 * that destroys the dialog, so the code keeps the handle and looks the window up again.
 */
#include "sim/ui/dialog_manager.h"

#include <memory>

#include "platform/controls.h"
#include "sim/kernel/program_scope.h"
#include "sim/ui/controls/static_control.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// Messages whose handled result is the dialog procedure's own return value.
bool returnsDirectly(std::uint32_t message) {
    return message == platform::kWmInitDialog || message == platform::kWmQueryDragIcon ||
           (message >= platform::kWmCtlColorMsgBox && message <= platform::kWmCtlColorStatic);
}

platform::LParam param(platform::Hwnd h) {
    return static_cast<platform::LParam>(h.value);
}

}  // namespace

// A horizontal unit is a quarter of the base unit, a vertical one an eighth. With base units 6 and
// 13, left 10 becomes 10 * 6 / 4 = 15 and top 16 becomes 16 * 13 / 8 = 26. The window must be a
// dialog, as its state is read unchecked.
void DialogManager::mapRect(const Window& dialog, platform::Rect* rect) const {
    const DialogState& s = *dialog.dialog;
    rect->left = mulDiv(rect->left, s.baseUnitX, 4);
    rect->right = mulDiv(rect->right, s.baseUnitX, 4);
    rect->top = mulDiv(rect->top, s.baseUnitY, 8);
    rect->bottom = mulDiv(rect->bottom, s.baseUnitY, 8);
}

// Makes a modeless dialog: build shows it if the template has kWsVisible, and no message loop runs
// here.
kernel::Win32Result<Window*> DialogManager::create(kernel::SimThread& self,
                                                   const DialogRequest& request) {
    return build(self, request, false);
}

// The returned pointer comes from the last lookup and is good only until program code next runs. A
// modal dialog is left hidden for runModal to show.
kernel::Win32Result<Window*> DialogManager::build(kernel::SimThread& self,
                                                  const DialogRequest& request, bool modal) {
    const platform::DialogTemplate& t = *request.dialog;
    WindowManager& windows = station_.windows();
    Display& display = station_.display();
    if (!t.windowClass.none()) {
        // The kit's dialogs use the dialog class.
        return host::fail(platform::kErrorCannotFindWndClass);
    }
    // The state goes in with the create request, so it is in place for windowProc, which reads
    // procedure and context from it without a check.
    auto state = std::make_unique<DialogState>();
    state->procedure = request.procedure;
    state->context = request.context;
    state->modal = modal;
    state->messageBox = request.messageBox;
    const std::int32_t points = t.font.present ? t.font.pointSize : 0;
    state->baseUnitX = display.baseUnitX(points);
    state->baseUnitY = display.baseUnitY(points);
    if (t.font.present) {
        platform::LogFont font;
        // The font whose cell is the dialog's vertical base unit: a line of text is 8 dialog
        // units high, as the templates are laid out.
        font.lfHeight = display.baseUnitY(t.font.pointSize);
        font.lfWeight = t.font.weight != 0 ? t.font.weight : platform::kFwNormal;
        font.lfItalic = t.font.italic ? 1 : 0;
        font.lfCharSet = t.font.charset;
        const std::size_t n = std::min<std::size_t>(t.font.face.size(), platform::kLfFaceSize - 1);
        std::copy_n(t.font.face.data(), n, font.lfFaceName);
        state->font = station_.fonts().create(font);
        state->ownsFont = true;
    }
    // The first default push button in template order names the command the Return key sends;
    // later ones are ignored.
    for (const platform::DialogItem& item : t.items) {
        const bool button =
            item.windowClass.isOrdinal && item.windowClass.ordinal == platform::kClassAtomButton;
        if (button && (item.style & platform::kBsTypeMask) == platform::kBsDefPushButton) {
            state->defaultId = item.id;
            break;
        }
    }
    // Copied out because state is moved into the create request below and is empty afterwards.
    const std::int32_t bx = state->baseUnitX, by = state->baseUnitY;
    const platform::Hfont font = state->font;

    const std::uint32_t exStyle =
        t.exStyle | ((t.style & platform::kDsModalFrame) != 0 ? platform::kWsExDlgModalFrame : 0);
    const bool child = (t.style & platform::kWsChild) != 0;
    // A dialog the shell presents full screen is as large as its template: its caption goes to
    // the task bar and it has no border.
    const platform::Rect frame =
        windows.presentedByShell(t.style, child, request.messageBox) ? platform::Rect{}
                                                                     : display.frame(t.style, exStyle);
    // The template gives the client size, so the frame is added outside. A width of 100 units with
    // a base unit of 6 gives 150 pixels, and 3 pixels of frame on each side make it 156.
    const std::int32_t cx = mulDiv(t.cx, bx, 4) + frame.left + frame.right;
    const std::int32_t cy = mulDiv(t.cy, by, 8) + frame.top + frame.bottom;
    std::int32_t x = mulDiv(t.x, bx, 4);
    std::int32_t y = mulDiv(t.y, by, 8);
    Window* parent = windows.find(request.parent);
    if (!child) {
        // A child's position stays relative to its parent. Otherwise centring comes first: in a
        // work area from 0 to 800, a dialog 200 wide lands at x 300. Without it the position
        // counts from the client origin of the parent's top-level window, unless kDsAbsAlign is
        // set.
        if ((t.style & platform::kDsCenter) != 0) {
            const platform::Rect work = display.workArea();
            x = work.left + (work.width() - cx) / 2;
            y = work.top + (work.height() - cy) / 2;
        } else if (parent != nullptr && (t.style & platform::kDsAbsAlign) == 0) {
            const platform::Point origin = windows.clientOrigin(windows.topLevelOf(*parent));
            x += origin.x;
            y += origin.y;
        }
    }
    CreateRequest req;
    req.exStyle = exStyle;
    req.windowClass = &station_.classes().dialogClass();
    const std::u16string caption(t.caption);
    req.title = caption.c_str();
    // Created hidden, so the controls and the initialisation are finished before the dialog can be
    // seen; the template's own flag is read again when it is time to show it.
    req.style = t.style & ~platform::kWsVisible;
    req.x = x;
    req.y = y;
    req.width = cx;
    req.height = cy;
    req.parent = request.parent;
    req.instance = request.instance;
    req.dialog = std::move(state);
    const auto made = windows.create(self, req);
    if (!made) {
        return made.failure();
    }
    Window* dialog = *made;
    const platform::Hwnd handle = dialog->handle;
    auto gone = [&]() { return windows.find(handle) == nullptr; };
    if (font.valid()) {
        station_.router().send(self, handle, platform::kWmSetFont, font.value, 0);
    }
    for (const platform::DialogItem& item : t.items) {
        if (gone()) {
            return host::fail(platform::kErrorInvalidWindowHandle);
        }
        ClassEntry* cls =
            item.windowClass.isOrdinal
                ? station_.classes().findByAtom(item.windowClass.ordinal)
                : station_.classes().find(self.process()->id(), item.windowClass.name);
        CreateRequest c;
        // An ordinal here names a picture, not a caption, so the title stays empty. The string
        // must outlive windows.create, as c.title points into it.
        std::u16string text(item.text.isOrdinal ? std::u16string_view() : item.text.name);
        c.exStyle = item.exStyle;
        c.windowClass = cls;
        c.title = text.c_str();
        c.style = item.style | platform::kWsChild;
        c.x = mulDiv(item.x, bx, 4);
        c.y = mulDiv(item.y, by, 8);
        c.width = mulDiv(item.cx, bx, 4);
        c.height = mulDiv(item.cy, by, 8);
        c.parent = handle;
        c.menuOrId = item.id;
        c.instance = request.instance;
        // An unknown class never reaches windows.create; it becomes a failure like any other, and
        // one failed control takes the whole half-built dialog down with it.
        const auto madeControl =
            cls != nullptr
                ? windows.create(self, c)
                : kernel::Win32Result<Window*>(host::fail(platform::kErrorCannotFindWndClass));
        if (!madeControl) {
            if (windows.find(handle) != nullptr) {
                // Our own thread's window, found just now: its destruction cannot fail.
                windows.destroy(self, handle).ignore();
            }
            return madeControl.failure();
        }
        Window* control = *madeControl;
        if (item.text.isOrdinal) {
            if (auto* picture = dynamic_cast<StaticControl*>(control->control.get())) {
                const platform::NameOrId id(static_cast<std::uint16_t>(item.text.ordinal));
                const std::uint32_t type = control->style & platform::kSsTypeMask;
                platform::Resources* resources = request.resources;
                const std::uint32_t savedError = self.lastError;
                const platform::BitmapResource* bitmap =
                    resources != nullptr && type == platform::kSsBitmap
                        ? resources->findBitmap(request.instance, id)
                        : nullptr;
                const platform::IconResource* icon =
                    resources != nullptr && type == platform::kSsIcon
                        ? resources->findIcon(request.instance, id)
                        : nullptr;
                self.lastError = savedError;  // a missing picture is shown empty, no failure
                picture->setImageResource(station_, *control, item.text.ordinal, bitmap, icon);
                sizeToPicture(*control, item, bitmap, icon);
            }
        }
        if (font.valid()) {
            station_.router().send(self, control->handle, platform::kWmSetFont, font.value, 0);
        }
    }
    dialog = windows.find(handle);
    if (dialog == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    Window* focus = firstTabStop(*dialog);
    const platform::LResult init =
        station_.router().send(self, handle, platform::kWmInitDialog,
                               focus != nullptr ? focus->handle.value : 0, request.initParam);
    dialog = windows.find(handle);
    if (dialog == nullptr) {
        return host::fail(platform::kErrorInvalidWindowHandle);
    }
    // A zero answer means the procedure has placed the focus itself. The first tab stop is looked
    // for again, because initialisation may have hidden, disabled or destroyed the one proposed.
    if (init != 0 && !dialog->isChild()) {
        // The procedure asked for the default focus: the first control that takes it.
        if (Window* first = firstTabStop(*dialog)) {
            bool ok = false;
            station_.placement().setFocus(self.id(), first, &ok);
            if (Window* d = windows.find(handle)) {
                d->dialog->savedFocus = first->handle;
            }
        }
    }
    dialog = windows.find(handle);
    // A child dialog is shown without activating it. A modal one waits for runModal, which first
    // sees whether the procedure has already ended it.
    if (dialog != nullptr && !modal && (t.style & platform::kWsVisible) != 0) {
        station_.placement().show(
            *dialog, dialog->isChild() ? platform::kSwShowNa : platform::kSwShowNormal);
        dialog = windows.find(handle);
    }
    // Initialisation went through and the dialog vanished afterwards, while getting the focus or
    // being shown: there is no window to return, but no error to report either.
    if (dialog == nullptr) {
        return host::fail(platform::kErrorSuccess);
    }
    return dialog;
}

// Gives the control the picture's size in pixels, whatever the template said: a 48 by 32 bitmap
// makes it 48 by 32. A centred or missing picture keeps the template's size. Icons take the
// display's icon size.
void DialogManager::sizeToPicture(Window& control, const platform::DialogItem& item,
                                  const platform::BitmapResource* bitmap,
                                  const platform::IconResource* icon) {
    if ((item.style & platform::kSsCenterImage) != 0 || (bitmap == nullptr && icon == nullptr)) {
        return;
    }
    const std::int32_t iconSize = station_.display().profile().iconSize;
    const std::int32_t width = bitmap != nullptr ? bitmap->width : iconSize;
    const std::int32_t height = bitmap != nullptr ? bitmap->height : iconSize;
    station_.placement().setPos(
        control, {}, 0, 0, width, height,
        platform::kSwpNoMove | platform::kSwpNoZOrder | platform::kSwpNoActivate);
}

// Blocks until the dialog ends and returns the value given to end. The result stays 0 when the
// loop stops because the window was destroyed, the quit message came or getMessage failed. The
// owner is the parent's top-level window, so a child window may be passed as parent.
kernel::Win32Result<std::intptr_t> DialogManager::runModal(kernel::SimThread& self,
                                                           const DialogRequest& request,
                                                           const kernel::BlockNote* what) {
    WindowManager& windows = station_.windows();
    Window* owner = windows.find(request.parent);
    const platform::Hwnd ownerTop =
        owner != nullptr ? windows.topLevelOf(*owner).handle : platform::kNullHwnd;
    DialogRequest topLevel = request;
    topLevel.parent = ownerTop;
    const auto dialog = build(self, topLevel, true);
    if (!dialog) {
        return dialog.failure();
    }
    const platform::Hwnd handle = (*dialog)->handle;
    std::intptr_t result = 0;
    // Disabled only if it was enabled, and noted in disabledOwner so that end can bring it back.
    if (Window* o = windows.find(ownerTop); o != nullptr && o->enabledFlag()) {
        station_.placement().enable(*o, false);
        if (Window* d = windows.find(handle)) {
            d->dialog->disabledOwner = ownerTop;
        }
    }
    // A template without kWsVisible is shown when the loop first goes idle, so what the
    // initialisation set in motion is done before the dialog appears; one with it is on
    // screen from its creation.
    bool showAtIdle = (request.dialog->style & platform::kWsVisible) == 0;
    // The procedure may have ended the dialog during initialisation; then it is never shown and
    // the loop below returns its result at once.
    if (Window* d = windows.find(handle); d != nullptr && !d->dialog->ended && !showAtIdle) {
        station_.placement().show(*d, platform::kSwShowNormal);
    }
    MessageQueue& queue = windows.queueFor(self);
    ++queue.modalDepth;
    struct DepthGuard {
        MessageQueue& q;
        ~DepthGuard() { --q.modalDepth; }
    } depthGuard{queue};
    for (;;) {
        // Looked up afresh on each turn. The end is tested before waiting, otherwise getMessage
        // could block on a finished dialog.
        Window* d = windows.find(handle);
        if (d == nullptr) {
            break;
        }
        if (d->dialog->ended) {
            result = d->dialog->result;
            break;
        }
        // When firstIdle reports work waiting, the loop takes one message and asks again; the flag
        // stays set until an idle moment comes.
        if (showAtIdle && firstIdle(self, queue)) {
            // Once only, whatever hid the dialog before: the platform shows a modal dialog
            // whether or not its template asks for it. Other threads ran meanwhile; a dialog
            // they ended is not shown.
            showAtIdle = false;
            Window* idle = windows.find(handle);
            if (idle != nullptr && !idle->dialog->ended && !idle->visibleFlag()) {
                station_.placement().show(*idle, platform::kSwShowNormal);
            }
            continue;
        }
        platform::Msg msg;
        const int got = station_.router().getMessage(self, &msg, {}, 0, 0, what);
        if (got == 0) {
            // The quit message ends the loop and stays for the loop outside.
            station_.router().postQuit(self, static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) {
            break;
        }
        // isDialogMessage translates and dispatches what belongs to the dialog itself, so only
        // messages it declines are dispatched here; otherwise they would arrive twice.
        if (!isDialogMessage(self, handle, msg)) {
            station_.router().translate(self, msg);
            station_.router().dispatch(self, msg);
        }
    }
    // Covers the exits that did not go through end, such as a destroyed dialog or the quit
    // message. It comes before the destruction so activation can return to the owner.
    if (Window* o = windows.find(ownerTop); o != nullptr && !o->enabledFlag()) {
        station_.placement().enable(*o, true);
    }
    if (windows.find(handle) != nullptr) {
        // Our own thread's window, found just now: its destruction cannot fail.
        windows.destroy(self, handle).ignore();
    }
    return result;
}

// True only when a look at the queue finds nothing, the other threads have had a turn, and a
// second look still finds nothing. kPmNoRemove leaves a found message for getMessage in runModal.
bool DialogManager::firstIdle(kernel::SimThread& self, MessageQueue& queue) {
    MessageRouter& router = station_.router();
    platform::Msg msg;
    for (;;) {
        // Serves what other threads sent; a posted message (or a paint) comes first.
        if (router.peekMessage(self, &msg, {}, 0, 0, platform::kPmNoRemove)) {
            return false;
        }
        // The other threads run until they wait: whatever they send or post meanwhile is
        // taken before the dialog is shown.
        station_.scheduler().yield(self);
        // Anything sent during the yield must be served first, so the loop goes round to the peek
        // that does it; serving it may in turn post messages.
        if (queue.incoming().empty()) {
            return !router.peekMessage(self, &msg, {}, 0, 0, platform::kPmNoRemove);
        }
    }
}

// Only marks the dialog; the window lives on. A modal one is destroyed by runModal when its loop
// sees the mark, a modeless one is just hidden. False means the window is not a dialog.
bool DialogManager::end(Window& dialog, std::intptr_t result) {
    if (!dialog.dialog) {
        return false;
    }
    DialogState& s = *dialog.dialog;
    s.ended = true;
    s.result = result;
    const platform::Hwnd handle = dialog.handle;
    if (s.modal) {
        // The owner comes back first, so activation returns to it when the dialog goes.
        if (Window* o = station_.windows().find(s.disabledOwner); o && !o->enabledFlag()) {
            station_.placement().enable(*o, true);
        }
    } else if (Window* d = station_.windows().find(handle)) {
        station_.placement().show(*d, platform::kSwHide);
    }
    // Wakes the loop, which sees the end after the message in hand.
    if (Window* d = station_.windows().find(handle)) {
        d->queue->post({handle, platform::kWmNull, 0, 0, 0, {}});
    }
    return true;
}

// Zero from the procedure, or no procedure at all, leads to the default processing. A handled
// kWmCommand answers with msgResult, a handled kWmInitDialog with the procedure's own value, say
// 1. Handle, procedure and context are read beforehand, as the call may destroy the dialog.
platform::LResult DialogManager::windowProc(Window& dialog, std::uint32_t message,
                                            platform::WParam wParam, platform::LParam lParam) {
    const platform::Hwnd handle = dialog.handle;
    const platform::DialogProc procedure = dialog.dialog->procedure;
    void* const context = dialog.dialog->context;
    std::intptr_t handled = 0;
    if (procedure != nullptr) {
        const kernel::ProgramScope program;
        handled = procedure(context, handle, message, wParam, lParam);
    }
    Window* d = station_.windows().find(handle);
    // With the window went its msgResult, so the raw value is all that is left to return.
    if (d == nullptr) {
        return handled;
    }
    if (handled != 0) {
        return returnsDirectly(message) ? handled : d->dialog->msgResult;
    }
    return defaultProcessing(*d, message, wParam, lParam);
}

platform::LResult DialogManager::defaultProcessing(Window& dialog, std::uint32_t message,
                                                   platform::WParam wParam,
                                                   platform::LParam lParam) {
    WindowManager& windows = station_.windows();
    DialogState& s = *dialog.dialog;
    switch (message) {
        case platform::kWmClose: {
            // The close box means Cancel; a disabled Cancel button refuses with a beep.
            Window* cancel = windows.child(dialog, platform::kIdCancel);
            if (cancel != nullptr && !cancel->enabledFlag()) {
                station_.beeps().add(station_.caller(), platform::kMbOk);
                return 0;
            }
            // Posted, not sent: the procedure sees the command later, as if the button had been
            // clicked, and it alone decides whether the dialog goes. The lParam is 0 when there is
            // no Cancel button.
            dialog.queue->post({dialog.handle,
                                platform::kWmCommand,
                                platform::makeWParam(platform::kIdCancel, platform::kBnClicked),
                                cancel != nullptr ? param(cancel->handle) : 0,
                                0,
                                {}});
            return 0;
        }
        case platform::kDmGetDefId:
            return platform::makeLParam(static_cast<std::uint16_t>(s.defaultId),
                                        platform::kDcHasDefId);
        case platform::kDmSetDefId:
            s.defaultId = static_cast<std::uint32_t>(wParam);
            return 1;
        case platform::kWmSetFont:
            dialog.font = platform::Hfont{static_cast<std::uint32_t>(wParam)};
            return 0;
        case platform::kWmGetFont:
            return static_cast<platform::LResult>(s.font.value);
        case platform::kWmActivate:
            // Losing activation records which control had the focus, but only if it lies inside
            // this dialog; restoreFocus gives it back on the next activation. A minimised dialog
            // leaves the focus alone.
            if (platform::loWord(wParam) == platform::kWaInactive) {
                Window* f = windows.find(windows.focus);
                if (f != nullptr && windows.isAncestor(dialog, *f)) {
                    s.savedFocus = f->handle;
                }
            } else if (!dialog.minimised()) {
                restoreFocus(dialog);
            }
            return 0;
        case platform::kWmSetFocus:
            restoreFocus(dialog);
            return 0;
        case platform::kWmPaint: {
            // As the platform's dialogs do: painting erases the background through the dialog's
            // own procedure first, which may draw a picture there instead of the plain colour.
            WindowPainting& painting = station_.painting();
            const WindowPainting::Begun begun = painting.begin(dialog, dialog.processId);
            if (begun.erase) {
                station_.router().send(station_.caller(), dialog.handle, platform::kWmEraseBkgnd,
                                       begun.dc.value, 0);
            }
            painting.end(begun.dc);
            return 0;
        }
        case platform::kWmEraseBkgnd: {
            // The brush the dialog's colour message names, the dialog colour without one; the
            // hollow brush leaves the background as it is.
            const platform::Hdc dc{static_cast<std::uint32_t>(wParam)};
            // Sent through the router so that the dialog procedure can answer with a brush;
            // returnsDirectly lets that handle through unchanged.
            const platform::LResult answer = station_.router().send(
                station_.caller(), dialog.handle, platform::kWmCtlColorDlg, dc.value,
                static_cast<platform::LParam>(dialog.handle.value));
            std::optional<std::uint32_t> colour = station_.display().profile().dialogColor;
            if (gdi::GdiObjects* objects = station_.gdi(); objects != nullptr && answer != 0) {
                if (const gdi::BrushEntry* brush =
                        objects->brush(platform::Hbrush{static_cast<std::uint32_t>(answer)})) {
                    // rgb may be empty, which replaces the dialog colour by no colour and so skips
                    // the fill. An answer that is no known brush keeps the dialog colour.
                    colour = brush->rgb;
                }
            }
            if (colour) {
                station_.defaults().fillContext(dc, dialog, *colour);
            }
            return 1;
        }
        default:
            if (message >= platform::kWmCtlColorMsgBox && message <= platform::kWmCtlColorStatic) {
                return 0;
            }
            return station_.defaults().call(dialog, message, wParam, lParam);
    }
}

// The saved control counts only while it still exists, lies in this dialog and is enabled;
// otherwise the first tab stop gets the focus. Without either the focus stays where it is.
void DialogManager::restoreFocus(Window& dialog) {
    WindowManager& windows = station_.windows();
    Window* target = windows.find(dialog.dialog->savedFocus);
    if (target == nullptr || !windows.isAncestor(dialog, *target) || !windows.enabled(*target)) {
        target = firstTabStop(dialog);
    }
    if (target != nullptr) {
        bool ok = false;
        station_.placement().setFocus(dialog.threadId, target, &ok);
    }
}

// Goes through the direct children in their list order and does not look inside them. Null when
// none is a visible, enabled tab stop.
Window* DialogManager::firstTabStop(Window& dialog) {
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : dialog.children) {
        Window* c = windows.find(h);
        if (c != nullptr && (c->style & platform::kWsTabStop) != 0 && c->visibleFlag() &&
            c->enabledFlag()) {
            return c;
        }
    }
    return nullptr;
}

// Sent, not posted, so the procedure has dealt with the command on return and may have destroyed
// the dialog by then. Callers must not touch the dialog afterwards.
void DialogManager::command(Window& dialog, int id) {
    Window* button = station_.windows().child(dialog, static_cast<std::uint32_t>(id));
    station_.router().send(
        station_.caller(), dialog.handle, platform::kWmCommand,
        platform::makeWParam(static_cast<std::uint16_t>(id), platform::kBnClicked),
        button != nullptr ? param(button->handle) : 0);
}

// True means the message has been dealt with here and must not be dispatched again. False means a
// window is gone or the target lies outside the dialog, and the message is untouched.
bool DialogManager::isDialogMessage(kernel::SimThread& self, platform::Hwnd handle,
                                    platform::Msg& msg) {
    WindowManager& windows = station_.windows();
    Window* dialog = windows.find(handle);
    Window* target = windows.find(msg.hwnd);
    if (dialog == nullptr || target == nullptr || !windows.isAncestor(*dialog, *target)) {
        return false;
    }
    if (msg.message == platform::kWmKeyDown) {
        switch (msg.wParam) {
            case platform::kVkEscape:
                command(*dialog, platform::kIdCancel);
                return true;
            case platform::kVkReturn: {
                // Return presses the push button the key was aimed at, otherwise the default one.
                // The comparison accepts only the plain and default push button types, so on a
                // check box Return sends the default id.
                const bool pushButton =
                    target->windowClass->builtIn == BuiltIn::Button &&
                    (target->style & platform::kBsTypeMask) <= platform::kBsDefPushButton;
                command(*dialog, pushButton && target != dialog
                                     ? static_cast<int>(target->id)
                                     : static_cast<int>(dialog->dialog->defaultId));
                return true;
            }
            default:
                break;
        }
    }
    station_.router().translate(self, msg);
    station_.router().dispatch(self, msg);
    return true;
}

}  // namespace sim::ui
