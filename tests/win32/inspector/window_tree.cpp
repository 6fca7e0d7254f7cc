/*
 * Describes windows as nested JSON objects, either one window or the whole screen. writeScreen
 * first collects the top-level windows that pass the filter, then hands each to writeWindow, which
 * writes its properties, font and control state and calls itself for the children. Messages that
 * query other windows go through sendTimed, so a stuck program delays the snapshot but does not
 * block it forever. Tab controls need memory inside their own process, which RemoteBuffer
 * provides. The focus facts and the font probe are set up once per snapshot and passed down the
 * recursion.
 */
#include "tests/win32/inspector/window_tree.h"

#include <commctrl.h>

#include "tests/win32/inspector/font_probe.h"

#include <vector>

namespace inspector {

namespace {

// The limit holds for each message, not for a window or the whole snapshot.
constexpr UINT kMessageTimeoutMs = 2000;

// Window handles carry only 32 significant bits, even in 64-bit programs. Going through an
// unsigned 32-bit type drops any sign extension, so the number is never negative and is the same
// whichever kind of process reads it.
std::int64_t handleValue(HWND window) {
    return static_cast<std::int64_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)));
}

void writeHandle(JsonWriter& out, HWND window) {
    if (window == nullptr) {
        out.null();
    } else {
        out.value(handleValue(window));
    }
}

void writeRect(JsonWriter& out, const RECT& r) {
    out.beginObject();
    out.key("left").value(std::int64_t{r.left});
    out.key("top").value(std::int64_t{r.top});
    out.key("right").value(std::int64_t{r.right});
    out.key("bottom").value(std::int64_t{r.bottom});
    out.endObject();
}

// Returns 0 when the message fails or times out, which looks the same as a genuine answer of 0; ok
// tells them apart. The item loops rely on this, since a silent control then has a count of 0 and
// gets an empty list.
LRESULT sendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* ok = nullptr) {
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                          kMessageTimeoutMs, &result) != 0;
    if (ok != nullptr) {
        *ok = sent;
    }
    return sent ? static_cast<LRESULT>(result) : 0;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Window class names ignore case, so "BUTTON" and "Button" must match; the ordinal comparison
// keeps the user's language out of it.
bool sameClass(const std::wstring& name, const wchar_t* expected) {
    return CompareStringOrdinal(name.c_str(), -1, expected, -1, TRUE) == CSTR_EQUAL;
}

// A buffer in another process, for the messages whose records the system does not carry.
class RemoteBuffer {
public:
    // Either step can fail, for instance when the process may not be opened. The address then
    // stays null, and callers must check valid() before using the other methods.
    RemoteBuffer(DWORD process, std::size_t size) : size_(size) {
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
        if (process_ != nullptr) {
            address_ =
                VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        if (address_ != nullptr) {
            // Releasing takes a size of 0 and needs the process handle, so it comes before the
            // handle is closed.
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        }
        if (process_ != nullptr) {
            CloseHandle(process_);
        }
    }
    // A copy would free the same memory and close the same handle twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool valid() const { return address_ != nullptr; }
    // The result is an address in the other process: pass it in a message or to read and write,
    // but never dereference it here. Offsets are not checked against the size, so callers must
    // stay within it.
    char* at(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
    bool write(std::size_t offset, const void* data, std::size_t size) const {
        return WriteProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
    }
    bool read(std::size_t offset, void* data, std::size_t size) const {
        return ReadProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    std::size_t size_;
};

// Writes null when the probe finds no font, so the "font" key written by the caller still has a
// value.
void writeFont(JsonWriter& out, HWND window, FontProbe& fonts) {
    LOGFONTW info{};
    if (!fonts.font(window, &info)) {
        out.null();
        return;
    }
    out.beginObject();
    out.key("face").value(info.lfFaceName);
    out.key("height").value(std::int64_t{info.lfHeight});
    out.key("weight").value(std::int64_t{info.lfWeight});
    out.key("italic").value(info.lfItalic != 0);
    out.key("charset").value(std::int64_t{info.lfCharSet});
    out.key("pitchAndFamily").value(std::int64_t{info.lfPitchAndFamily});
    out.endObject();
}

// The tab messages carry pointers that Windows does not translate between processes, so the record
// and its text must live in the tab's process. The buffer holds the TCITEMW at offset 0 and 128
// characters of text right behind it. If it could not be allocated, both arrays are written empty.
void writeTabItems(JsonWriter& out, HWND tab, DWORD process) {
    constexpr int kTextChars = 128;
    const auto count = static_cast<int>(sendTimed(tab, TCM_GETITEMCOUNT, 0, 0));
    out.key("items").beginArray();
    RemoteBuffer buffer(process, sizeof(TCITEMW) + kTextChars * sizeof(wchar_t));
    for (int i = 0; i < count && buffer.valid(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // This pointer is followed by the tab control, so it must be the remote address and not
        // that of the local text array.
        item.pszText = reinterpret_cast<wchar_t*>(buffer.at(sizeof(TCITEMW)));
        item.cchTextMax = kTextChars;
        wchar_t text[kTextChars] = {};
        if (buffer.write(0, &item, sizeof item) &&
            sendTimed(tab, TCM_GETITEMW, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(buffer.at(0))) != 0 &&
            buffer.read(sizeof(TCITEMW), text, sizeof text)) {
            text[kTextChars - 1] = L'\0';
            out.value(text);
        } else {
            // An empty string keeps later items at their own index when one cannot be read.
            out.value("");
        }
    }
    out.endArray();
    out.key("itemRects").beginArray();
    for (int i = 0; i < count && buffer.valid(); ++i) {
        RECT r{};
        // The rectangle overwrites the item record at offset 0, which is no longer needed once the
        // texts are read.
        if (sendTimed(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(buffer.at(0))) != 0 &&
            buffer.read(0, &r, sizeof r)) {
            writeRect(out, r);
        }
    }
    out.endArray();
}

// Unlike the tab messages, the combo box messages are carried between processes by Windows, so a
// local buffer is enough.
void writeComboItems(JsonWriter& out, HWND combo) {
    const auto count = static_cast<int>(sendTimed(combo, CB_GETCOUNT, 0, 0));
    out.key("items").beginArray();
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        const auto length = sendTimed(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first. At most 255
        // characters and the terminator fit; a longer item, or an error reported as -1, is written
        // as an empty string.
        if (length >= 0 && length < 256) {
            sendTimed(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        }
        out.value(text);
    }
    out.endArray();
}

// The state of the control kinds the programs use, as the simulator's snapshots name them.
void writeControlState(JsonWriter& out, HWND window, const std::wstring& name, DWORD process) {
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    if (sameClass(name, WC_BUTTONW)) {
        out.key("state").beginObject();
        out.key("kind").value("button");
        out.key("check").value(std::int64_t{sendTimed(window, BM_GETCHECK, 0, 0)});
        out.key("pushed").value((sendTimed(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
        out.endObject();
    } else if (sameClass(name, WC_COMBOBOXW)) {
        out.key("state").beginObject();
        out.key("kind").value("combobox");
        out.key("selection").value(std::int64_t{sendTimed(window, CB_GETCURSEL, 0, 0)});
        out.key("dropped").value(sendTimed(window, CB_GETDROPPEDSTATE, 0, 0) != 0);
        writeComboItems(out, window);
        out.endObject();
    } else if (sameClass(name, PROGRESS_CLASSW)) {
        out.key("state").beginObject();
        out.key("kind").value("progress");
        // TRUE asks for the lower limit and FALSE for the upper; the null last argument means no
        // range record is filled in, so no pointer crosses processes.
        out.key("rangeMin").value(std::int64_t{sendTimed(window, PBM_GETRANGE, TRUE, 0)});
        out.key("rangeMax").value(std::int64_t{sendTimed(window, PBM_GETRANGE, FALSE, 0)});
        out.key("position").value(std::int64_t{sendTimed(window, PBM_GETPOS, 0, 0)});
        out.endObject();
    } else if (sameClass(name, UPDOWN_CLASSW)) {
        out.key("state").beginObject();
        out.key("kind").value("updown");
        const auto range = static_cast<DWORD>(sendTimed(window, UDM_GETRANGE, 0, 0));
        // The upper limit sits in the low word and the lower in the high word, both signed 16-bit
        // numbers. A range from -5 to 100 arrives as 0xFFFB0064, and without the cast to short the
        // minimum would read 65531.
        out.key("rangeMin").value(std::int64_t{static_cast<short>(HIWORD(range))});
        out.key("rangeMax").value(std::int64_t{static_cast<short>(LOWORD(range))});
        out.key("position")
            .value(std::int64_t{static_cast<short>(LOWORD(sendTimed(window, UDM_GETPOS, 0, 0)))});
        out.endObject();
    } else if (sameClass(name, WC_TABCONTROLW)) {
        out.key("state").beginObject();
        out.key("kind").value("tab");
        out.key("selection").value(std::int64_t{sendTimed(window, TCM_GETCURSEL, 0, 0)});
        writeTabItems(out, window, process);
        out.endObject();
    } else if (sameClass(name, WC_EDITW)) {
        out.key("state").beginObject();
        out.key("kind").value("edit");
        out.key("readOnly").value((style & ES_READONLY) != 0);
        out.endObject();
    } else if (sameClass(name, WC_STATICW)) {
        // The static types are numbers rather than separate flags, so they are compared after
        // masking. Statics of other types get no "state" key.
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_BITMAP || type == SS_ICON) {
            out.key("state").beginObject();
            out.key("kind").value(type == SS_BITMAP ? "bitmap" : "icon");
            // Writes 1 or 0 for whether the control has an image, not the handle itself.
            out.key("imageHandle")
                .value(
                    std::int64_t{sendTimed(window, STM_GETIMAGE,
                                           type == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON, 0) != 0});
            out.endObject();
        }
    }
}

// Read once before the walk, so all windows in a snapshot are compared with the same foreground
// and focus. writeWindow dereferences fonts without a check; it must point to a probe that
// outlives the recursion.
struct Focus {
    HWND foreground = nullptr;
    HWND focus = nullptr;
    FontProbe* fonts = nullptr;
};

void writeWindow(JsonWriter& out, HWND window, const Focus& focus) {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    const std::wstring name = className(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT client{};
    GetClientRect(window, &client);
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    // Decides three fields below: a child has a control id and a parent, while a top-level window
    // gets id 0, a null parent and perhaps an owner.
    const bool child = (style & WS_CHILD) != 0;
    out.beginObject();
    out.key("handle").value(handleValue(window));
    out.key("class").value(name.c_str());
    out.key("text").value(windowText(window).c_str());
    out.key("id").value(std::int64_t{child ? GetDlgCtrlID(window) : 0});
    out.key("style").value(std::int64_t{style});
    out.key("exStyle").value(std::int64_t{exStyle});
    out.key("rect");
    writeRect(out, rect);
    out.key("client");
    writeRect(out, client);
    out.key("visible").value(IsWindowVisible(window) != FALSE);
    out.key("enabled").value(IsWindowEnabled(window) != FALSE);
    out.key("minimised").value(IsIconic(window) != FALSE);
    out.key("topmost").value((exStyle & WS_EX_TOPMOST) != 0);
    out.key("foreground").value(window == focus.foreground);
    out.key("focused").value(window == focus.focus);
    out.key("owner");
    writeHandle(out, child ? nullptr : GetWindow(window, GW_OWNER));
    out.key("parent");
    // GetParent could return the owner for some windows; GetAncestor with GA_PARENT gives the real
    // parent.
    writeHandle(out, child ? GetAncestor(window, GA_PARENT) : nullptr);
    out.key("process").value(std::int64_t{process});
    out.key("program").value(programOf(process).c_str());
    out.key("thread").value(std::int64_t{thread});
    out.key("font");
    writeFont(out, window, *focus.fonts);
    writeControlState(out, window, name, process);
    out.key("controls").beginArray();
    // Siblings come in z-order from the top, so "controls" lists the frontmost child first.
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        writeWindow(out, c, focus);
    }
    out.endArray();
    out.endObject();
}

struct TopLevels {
    const TreeFilter* filter;
    std::vector<HWND> windows;
};

// Returns TRUE even for windows it skips, because FALSE would end the enumeration. The cheap
// visibility test comes before the program test, which has to open the process.
BOOL CALLBACK collectTopLevel(HWND window, LPARAM context) {
    auto& tops = *reinterpret_cast<TopLevels*>(context);
    if (tops.filter->visibleOnly && IsWindowVisible(window) == FALSE) {
        return TRUE;
    }
    if (!tops.filter->program.empty()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The whole file name must match, ignoring case: "APP.EXE" matches "app.exe", but
        // "myapp.exe" does not.
        if (CompareStringOrdinal(programOf(process).c_str(), -1, tops.filter->program.c_str(), -1,
                                 TRUE) != CSTR_EQUAL) {
            return TRUE;
        }
    }
    tops.windows.push_back(window);
    return TRUE;
}

}  // namespace

std::wstring programOf(DWORD process) {
    // The limited right is enough for the image path and is granted for more processes than full
    // query access.
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (h == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    const bool ok = QueryFullProcessImageNameW(h, 0, path, &size) != FALSE;
    CloseHandle(h);
    if (!ok) {
        return {};
    }
    const std::wstring full(path);
    const std::size_t slash = full.find_last_of(L"\\/");
    // Keeps what follows the last separator: "C:\Tools\app.exe" gives "app.exe".
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    // GetWindowText does not fetch the text of controls in other processes, so the message is sent
    // directly. On a time-out the zeroed buffer gives an empty string; longer texts are cut to
    // 1023 characters.
    sendTimed(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    text[1023] = L'\0';
    // A picture static's text is the ordinal of its picture (0xFFFF and the number): no text.
    if (text[0] == 0xFFFF) {
        return {};
    }
    return text;
}

void writeWindowTree(JsonWriter& out, HWND window) {
    FontProbe fonts;
    Focus focus;
    focus.fonts = &fonts;
    focus.foreground = GetForegroundWindow();
    focus.focus = GetFocus();
    writeWindow(out, window, focus);
}

void writeScreen(JsonWriter& out, const TreeFilter& filter) {
    FontProbe fonts;
    Focus focus;
    focus.fonts = &fonts;
    focus.foreground = GetForegroundWindow();
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    // Focus is kept per input queue, and GetFocus sees only the caller's, so the foreground
    // window's thread is asked. If there is no such window or the call fails, the focus stays
    // null.
    if (focus.foreground != nullptr &&
        GetGUIThreadInfo(GetWindowThreadProcessId(focus.foreground, nullptr), &info) != FALSE) {
        focus.focus = info.hwndFocus;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    TopLevels tops{&filter, {}};
    // EnumWindows returns only after its last callback, so passing the address of a local is fine.
    // The writing waits until the list is complete.
    EnumWindows(&collectTopLevel, reinterpret_cast<LPARAM>(&tops));

    out.beginObject();
    out.key("screen").beginObject();
    out.key("width").value(std::int64_t{GetSystemMetrics(SM_CXSCREEN)});
    out.key("height").value(std::int64_t{GetSystemMetrics(SM_CYSCREEN)});
    out.key("dpi").value(std::int64_t{dpi});
    out.endObject();
    out.key("foreground");
    writeHandle(out, focus.foreground);
    out.key("focus");
    writeHandle(out, focus.focus);
    out.key("windows").beginArray();
    for (HWND window : tops.windows) {
        writeWindow(out, window, focus);
    }
    out.endArray();
    out.endObject();
}

}  // namespace inspector
