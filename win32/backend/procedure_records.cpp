/*
 * Carries messages from Windows to the platform's procedures and back. Each callback finds its
 * record, builds a Translation on the stack, calls the procedure with the translated argument and
 * widens a returned handle. While the procedure runs, the Translation's frame heads a chain kept
 * per thread, where defaultProcedure finds the desktop's original argument. Dialogs receive their
 * record through a second per-thread slot, filled by a DialogBinding that must exist on the
 * creating thread before the first message arrives.
 */
#include "win32/backend/procedure_records.h"

#include <cstddef>

#include "win32/backend/class_table.h"
#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

constexpr wchar_t kDialogProperty[] = L"TalvikDialogRecord";

// The notification header is read in place: the platform's record has the same offsets (the
// window in the low half of the desktop's pointer-wide field).
static_assert(offsetof(platform::NmHdr, idFrom) == offsetof(NMHDR, idFrom));
static_assert(offsetof(platform::NmHdr, code) == offsetof(NMHDR, code));
static_assert(sizeof(platform::NmHdr) == sizeof(NMHDR));

// One message on its way to a procedure, with the platform record made for it.
struct Frame {
    HWND window = nullptr;
    UINT message = 0;
    // These two stay equal when a message carries no translated record, and defaultProcedure
    // relies on that to leave such arguments alone.
    LPARAM original = 0;
    LPARAM translated = 0;
    // The message being handled when this one arrived; a procedure can cause further messages
    // before it returns.
    Frame* outer = nullptr;
};

// The innermost frame of this thread. Frames live on the stack, so the chain must be unwound in
// reverse order of construction.
thread_local Frame* t_frame = nullptr;
thread_local DialogRecord* t_offered = nullptr;

// Copies the fields a procedure may change; the window the record belongs to is left as Windows
// set it.
void copyBack(const platform::WindowPos& from, WINDOWPOS* to) {
    to->hwndInsertAfter = native(from.hwndInsertAfter);
    to->x = from.x;
    to->y = from.y;
    to->cx = from.cx;
    to->cy = from.cy;
    to->flags = from.flags;
}

// The platform's records for the messages that carry desktop records, for as long as the
// procedure runs. Other messages pass their arguments unchanged.
class Translation {
public:
    Translation(HWND window, UINT message, LPARAM lParam, ModuleTable* modules) {
        // The window must be stored before creation() runs, which asks for its class name through
        // this frame.
        frame_.window = window;
        frame_.message = message;
        frame_.original = lParam;
        frame_.translated = lParam;
        switch (message) {
            case WM_NCCREATE:
            case WM_CREATE:
                if (lParam != 0) {
                    creation(*reinterpret_cast<const CREATESTRUCTW*>(lParam), modules);
                    frame_.translated = reinterpret_cast<LPARAM>(&create_);
                }
                break;
            case WM_WINDOWPOSCHANGING:
            case WM_WINDOWPOSCHANGED:
                if (lParam != 0) {
                    // Kept so that the destructor can write the procedure's changes into the
                    // desktop's record.
                    nativePosition_ = reinterpret_cast<WINDOWPOS*>(lParam);
                    const WINDOWPOS& p = *nativePosition_;
                    position_ = {hwnd(p.hwnd), hwnd(p.hwndInsertAfter), p.x, p.y, p.cx, p.cy,
                                 p.flags};
                    frame_.translated = reinterpret_cast<LPARAM>(&position_);
                }
                break;
            default:
                break;
        }
        frame_.outer = t_frame;
        t_frame = &frame_;
    }
    // Unlinks the frame, then hands back changes to a pending position. WM_WINDOWPOSCHANGED
    // reports a move already made, so nothing is copied for it.
    ~Translation() {
        t_frame = frame_.outer;
        if (frame_.message == WM_WINDOWPOSCHANGING && nativePosition_ != nullptr) {
            copyBack(position_, nativePosition_);
        }
    }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    LPARAM lParam() const { return frame_.translated; }

private:
    void creation(const CREATESTRUCTW& cs, ModuleTable* modules) {
        create_.createParams = cs.lpCreateParams;
        create_.instance =
            modules != nullptr ? modules->numberOf(cs.hInstance) : platform::Module{};
        // For a child window this field holds the control's identifier instead of a menu; either
        // way the low 32 bits are kept.
        create_.menu = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(cs.hMenu));
        create_.parent = hwnd(cs.hwndParent);
        create_.cy = cs.cy;
        create_.cx = cs.cx;
        create_.y = cs.y;
        create_.x = cs.x;
        create_.style = static_cast<std::uint32_t>(cs.style);
        // A value that fits in 16 bits is an ordinal or atom, and reading it as text would fault,
        // so it becomes null.
        create_.name = IS_INTRESOURCE(cs.lpszName) ? nullptr : utf16(cs.lpszName);
        // A class given by its atom is named by the window's class.
        if (IS_INTRESOURCE(cs.lpszClass)) {
            // The buffer is a member, so the name stays valid while the procedure runs; emptied
            // first, it reads as an empty string if the call fails.
            className_[0] = L'\0';
            GetClassNameW(frame_.window, className_, sizeof className_ / sizeof className_[0]);
            create_.className = utf16(className_);
        } else {
            create_.className = utf16(cs.lpszClass);
        }
        create_.exStyle = cs.dwExStyle;
    }

    Frame frame_;
    platform::CreateStruct create_;
    platform::WindowPos position_;
    WINDOWPOS* nativePosition_ = nullptr;
    wchar_t className_[256] = {};
};

// WM_SETICON is here because its result is the previous icon.
bool returnsHandle(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_QUERYDRAGICON || message == WM_GETFONT || message == WM_GETICON ||
           message == WM_SETICON;
}

// A handle the procedure returned as its platform value, as the desktop wants it.
LRESULT desktopResult(UINT message, LRESULT result) {
    return returnsHandle(message)
               ? static_cast<LRESULT>(handleArgument(static_cast<std::uintptr_t>(result)))
               : result;
}

}  // namespace

LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<const ClassRecord*>(GetClassLongPtrW(window, 0));
    // The class bytes are empty until a record is stored. The first message looks it up by the
    // class atom and stores it, so later messages for windows of the class skip the search.
    if (record == nullptr) {
        record = class_table::find(static_cast<ATOM>(GetClassWord(window, GCW_ATOM)));
        if (record != nullptr) {
            SetClassLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(record));
        }
    }
    if (record == nullptr || record->procedure == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Must outlive the call below, since the procedure's argument may point into it.
    const Translation translation(window, message, lParam, record->modules);
    const platform::LResult result =
        record->procedure(record->context, hwnd(window), message, wParam, translation.lParam());
    return desktopResult(message, result);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = static_cast<DialogRecord*>(GetPropW(dialog, kDialogProperty));
    if (record == nullptr) {
        record = t_offered;
        // If the property cannot be set, the offer stays in place and the message goes unhandled.
        if (record == nullptr || SetPropW(dialog, kDialogProperty, record) == FALSE) {
            return FALSE;
        }
        // Clearing the slot keeps another dialog from taking the same record, and is what taken()
        // detects.
        t_offered = nullptr;
    }
    // The program's own value travels in the record, so it replaces whatever the dialog call
    // passed.
    if (message == WM_INITDIALOG) {
        lParam = record->initParam;
    }
    INT_PTR result = FALSE;
    {
        // The inner block ends the translation, with its copy back, before the record can be
        // deleted below. With no module table, a creation record gets an empty module.
        const Translation translation(dialog, message, lParam, nullptr);
        result = desktopResult(message, record->procedure(record->context, hwnd(dialog), message,
                                                          wParam, translation.lParam()));
    }
    // This is the last message a window receives, so the property goes now and the record is not
    // touched after the delete.
    if (message == WM_NCDESTROY) {
        RemovePropW(dialog, kDialogProperty);
        if (record->freedWithWindow) {
            delete record;
        }
    }
    return result;
}

DialogBinding::DialogBinding(DialogRecord* record) : record_(record), previous_(t_offered) {
    t_offered = record;
}

DialogBinding::~DialogBinding() {
    // An offer still standing is withdrawn, so the slot does not keep a pointer to a record that
    // may be gone.
    if (t_offered == record_) {
        t_offered = previous_;
    }
}

bool DialogBinding::taken() const {
    return t_offered != record_;
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Frame* frame = t_frame;
    // Swaps the argument back only for the innermost message and its own record. Say Windows
    // passed N and the procedure saw P: a call with P matches translated, N differs from P, the
    // position fields go from P into N, and N is what DefWindowProcW gets. Messages nested in
    // between have removed their frames by then.
    if (frame != nullptr && frame->window == window && frame->message == message &&
        frame->translated == lParam && frame->original != lParam) {
        if (message == WM_WINDOWPOSCHANGING) {
            copyBack(*reinterpret_cast<const platform::WindowPos*>(lParam),
                     reinterpret_cast<WINDOWPOS*>(frame->original));
        }
        lParam = frame->original;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool isBackendDialog(HWND window) {
    // The property is present from the first message that takes a record until WM_NCDESTROY has
    // been handled.
    return GetPropW(window, kDialogProperty) != nullptr;
}

}  // namespace win32
