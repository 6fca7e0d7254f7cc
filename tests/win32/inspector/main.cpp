// TalvikInspect.exe: the Windows programs' tests look at the screen and the registry through
// it, as a person would, from outside the programs. Every answer is one line of JSON on the
// standard output; the exit code is 0 when the command did what it was asked, 3 when a wait ran
// out, 2 for a command it does not know and 1 for one that failed.
//
//   serve                               commands from the standard input, one a line, their
//                                       arguments separated by tabs (UTF-8); each answered by
//                                       one line {"code": N, "answer": ...}, so a test pays for
//                                       one start of the inspector, not one a command
//
//   tree [PROGRAM]                      the screen, every window (of PROGRAM.exe only, if given)
//   wait-window PROGRAM TEXT MS         until a visible window of PROGRAM, or a control in one,
//                                       shows TEXT (a part of its text), then the tree; polled
//                                       every 20 ms, at most MS milliseconds
//   wait-exit PID MS                    until the process ends: {"exited", "code"}
//   wait-file FILE TEXT MS              until the file holds TEXT (its UTF-8 bytes, a program's
//                                       debug log), polled every 20 ms: {"found"}
//   start PATH [ARGUMENTS]              starts a program, not waiting: {"process"}
//   kill PROGRAM                        ends every process of PROGRAM.exe: {"killed"}
//   end PID                             ends the process PID (one a test started): {"ended"}
//   click PROGRAM ID                    clicks control ID of PROGRAM's window in front (posted)
//   event-open NAME                     opens (or makes) the auto-reset event NAME and keeps it
//   event-wait NAME MS                  until the kept event NAME is set: {"set"}
//   reg-dump ROOT PATH                  the key and everything below it
//   reg-set ROOT PATH NAME TYPE VALUE   dword, qword, sz, multi_sz (items split by |), binary
//   reg-delete-value ROOT PATH NAME
//   reg-delete-key ROOT PATH
//   show-dialog MODULE ID               makes dialog template ID of the program or library file
//                                       MODULE with the desktop's dialog manager (a page on a
//                                       pop-up parent the size of the screen), its procedure
//                                       doing nothing, and answers its window tree
//   message-box TEXT CAPTION TYPE       shows a message box of TYPE (a number) with the
//                                       desktop's own call, on a thread of the inspector
//                                       without an owner, answers its window tree once it
//                                       shows, then presses its first button
//   screenshot FILE.bmp
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "tests/win32/inspector/json_writer.h"
#include "tests/win32/inspector/registry_commands.h"
#include "tests/win32/inspector/screen_capture.h"
#include "tests/win32/inspector/window_tree.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUnknown = 2;
constexpr int kTimedOut = 3;
constexpr DWORD kPollMs = 20;

void print(const std::string& line) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::string withEnd = line + "\n";
    DWORD written = 0;
    WriteFile(out, withEnd.data(), static_cast<DWORD>(withEnd.size()), &written, nullptr);
}

// The answer of the command being run.
std::string g_answer;

int answer(const inspector::JsonWriter& json, int code) {
    g_answer = json.text();
    return code;
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<DWORD> processesOf(const std::wstring& program) {
    std::vector<DWORD> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more != FALSE;
         more = Process32NextW(snapshot, &entry)) {
        if (sameName(entry.szExeFile, program)) {
            found.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return found;
}

struct TextSearch {
    std::wstring program;
    std::wstring text;
    HWND top = nullptr;
};

bool showsText(HWND window, const std::wstring& text) {
    if (IsWindowVisible(window) == FALSE) {
        return false;
    }
    if (inspector::windowText(window).find(text) != std::wstring::npos) {
        return true;
    }
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (showsText(c, text)) {
            return true;
        }
    }
    return false;
}

BOOL CALLBACK findText(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<TextSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!sameName(inspector::programOf(process), search.program) ||
        !showsText(window, search.text)) {
        return TRUE;
    }
    search.top = window;
    return FALSE;
}

int waitWindow(const std::wstring& program, const std::wstring& text, DWORD limitMs) {
    const ULONGLONG start = GetTickCount64();
    TextSearch search{program, text, nullptr};
    for (;;) {
        EnumWindows(&findText, reinterpret_cast<LPARAM>(&search));
        if (search.top != nullptr || GetTickCount64() - start >= limitMs) {
            break;
        }
        Sleep(kPollMs);
    }
    inspector::JsonWriter json;
    inspector::writeScreen(json, {program, false});
    return answer(json, search.top != nullptr ? kDone : kTimedOut);
}

int waitExit(DWORD process, DWORD limitMs) {
    inspector::JsonWriter json;
    const HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (h == nullptr) {
        json.beginObject().key("exited").value(true).key("code").null().endObject();
        return answer(json, kDone);
    }
    const bool exited = WaitForSingleObject(h, limitMs) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(h, &code);
    CloseHandle(h);
    json.beginObject().key("exited").value(exited).key("code");
    if (exited) {
        json.value(std::int64_t{code});
    } else {
        json.null();
    }
    json.endObject();
    return answer(json, exited ? kDone : kTimedOut);
}

std::string utf8(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

bool fileHolds(const std::wstring& path, const std::string& text) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE && got > 0) {
        content.append(chunk, got);
    }
    CloseHandle(file);
    return content.find(text) != std::string::npos;
}

int waitFile(const std::wstring& path, const std::wstring& text, DWORD limitMs) {
    const std::string wanted = utf8(text);
    const ULONGLONG start = GetTickCount64();
    bool found = fileHolds(path, wanted);
    while (!found && GetTickCount64() - start < limitMs) {
        Sleep(kPollMs);
        found = fileHolds(path, wanted);
    }
    inspector::JsonWriter json;
    json.beginObject().key("found").value(found).endObject();
    return answer(json, found ? kDone : kTimedOut);
}

int start(const std::vector<std::wstring>& args) {
    std::wstring line = L"\"" + args[0] + L"\"";
    for (std::size_t i = 1; i < args.size(); ++i) {
        line += L" " + args[i];
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    inspector::JsonWriter json;
    if (CreateProcessW(args[0].c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started) == FALSE) {
        json.beginObject().key("error").value(std::int64_t{GetLastError()}).endObject();
        return answer(json, kFailed);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    json.beginObject().key("process").value(std::int64_t{started.dwProcessId}).endObject();
    return answer(json, kDone);
}

int kill(const std::wstring& program) {
    std::int64_t killed = 0;
    for (const DWORD process : processesOf(program)) {
        const HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
        if (h != nullptr && TerminateProcess(h, 1) != FALSE) {
            WaitForSingleObject(h, 5000);
            ++killed;
        }
        if (h != nullptr) {
            CloseHandle(h);
        }
    }
    inspector::JsonWriter json;
    json.beginObject().key("killed").value(killed).endObject();
    return answer(json, kDone);
}

int end(DWORD process) {
    const HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
    bool ended = false;
    if (h != nullptr) {
        ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0 || TerminateProcess(h, 1) != FALSE;
        WaitForSingleObject(h, 5000);
        CloseHandle(h);
    }
    inspector::JsonWriter json;
    json.beginObject().key("ended").value(ended).endObject();
    return answer(json, ended ? kDone : kFailed);
}

// Named events the session keeps open, so one a program sets is there to be waited on.
std::vector<std::pair<std::wstring, HANDLE>> g_events;

int eventOpen(const std::wstring& name) {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
    if (event != nullptr) {
        g_events.emplace_back(name, event);
    }
    inspector::JsonWriter json;
    json.beginObject().key("open").value(event != nullptr).endObject();
    return answer(json, event != nullptr ? kDone : kFailed);
}

int eventWait(const std::wstring& name, DWORD limitMs) {
    HANDLE event = nullptr;
    for (const auto& [kept, handle] : g_events) {
        if (kept == name) {
            event = handle;
        }
    }
    const bool set = event != nullptr && WaitForSingleObject(event, limitMs) == WAIT_OBJECT_0;
    inspector::JsonWriter json;
    json.beginObject().key("set").value(set).endObject();
    return answer(json, set ? kDone : (event != nullptr ? kTimedOut : kFailed));
}

INT_PTR CALLBACK inertDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The template's style, from either template form; 0 when there is no such template.
DWORD templateStyle(HMODULE module, int id) {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* words =
        static_cast<const WORD*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (words == nullptr || SizeofResource(module, found) < 12) {
        return 0;
    }
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    return extended ? (words[6] | static_cast<DWORD>(words[7]) << 16)
                    : (words[0] | static_cast<DWORD>(words[1]) << 16);
}

int showDialog(const std::wstring& modulePath, int id) {
    const HMODULE module = LoadLibraryExW(modulePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const DWORD style = module != nullptr ? templateStyle(module, id) : 0;
    inspector::JsonWriter json;
    if (style == 0) {
        json.null();
        if (module != nullptr) {
            FreeLibrary(module);
        }
        return answer(json, kFailed);
    }
    HWND parent = nullptr;
    if ((style & WS_CHILD) != 0) {
        parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, nullptr, nullptr);
    }
    const HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(id), parent, &inertDialog, 0);
    if (dialog != nullptr) {
        inspector::writeWindowTree(json, dialog);
        DestroyWindow(dialog);
    } else {
        json.null();
    }
    if (parent != nullptr) {
        DestroyWindow(parent);
    }
    FreeLibrary(module);
    return answer(json, dialog != nullptr ? kDone : kFailed);
}

struct BoxRequest {
    std::wstring text;
    std::wstring caption;
    UINT type;
};

DWORD WINAPI boxThread(void* parameter) {
    const auto* request = static_cast<const BoxRequest*>(parameter);
    MessageBoxW(nullptr, request->text.c_str(), request->caption.c_str(), request->type);
    return 0;
}

BOOL CALLBACK visibleDialog(HWND window, LPARAM context) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) == FALSE || std::wstring(name) != L"#32770") {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(context) = window;
    return FALSE;
}

constexpr DWORD kBoxShowsWithinMs = 10000;

int showMessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    BoxRequest request{text, caption, type};
    DWORD threadId = 0;
    const HANDLE thread = CreateThread(nullptr, 0, &boxThread, &request, 0, &threadId);
    inspector::JsonWriter json;
    if (thread == nullptr) {
        json.null();
        return answer(json, kFailed);
    }
    HWND box = nullptr;
    for (const ULONGLONG start = GetTickCount64();
         box == nullptr && GetTickCount64() - start < kBoxShowsWithinMs; Sleep(kPollMs)) {
        EnumThreadWindows(threadId, &visibleDialog, reinterpret_cast<LPARAM>(&box));
    }
    if (box == nullptr) {
        json.null();
    } else {
        inspector::writeWindowTree(json, box);
        // The box's first button answers it, as a person's press would.
        for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t name[16] = {};
            GetClassNameW(c, name, 16);
            if (IsWindowVisible(c) != FALSE &&
                CompareStringOrdinal(name, -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED),
                             reinterpret_cast<LPARAM>(c));
                break;
            }
        }
    }
    const bool ended = WaitForSingleObject(thread, kBoxShowsWithinMs) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return answer(json, box != nullptr && ended ? kDone : kFailed);
}

struct ControlSearch {
    std::wstring program;
    int id;
    HWND control = nullptr;
};

BOOL CALLBACK findControl(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<ControlSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (IsWindowVisible(window) == FALSE ||
        !sameName(inspector::programOf(process), search.program)) {
        return TRUE;
    }
    const HWND control = GetDlgItem(window, search.id);
    if (control == nullptr || IsWindowVisible(control) == FALSE) {
        return TRUE;
    }
    search.control = control;
    return FALSE;
}

int click(const std::wstring& program, int id) {
    ControlSearch search{program, id, nullptr};
    EnumWindows(&findControl, reinterpret_cast<LPARAM>(&search));
    inspector::JsonWriter json;
    const bool ok =
        search.control != nullptr && PostMessageW(search.control, BM_CLICK, 0, 0) != FALSE;
    json.beginObject().key("clicked").value(ok).endObject();
    return answer(json, ok ? kDone : kFailed);
}

int registryCommand(const std::vector<std::wstring>& args) {
    const std::wstring& command = args[0];
    const HKEY root = args.size() > 1 ? inspector::rootKey(args[1]) : nullptr;
    inspector::JsonWriter json;
    if (root == nullptr || args.size() < 3) {
        return kUnknown;
    }
    if (command == L"reg-dump") {
        inspector::writeKey(json, root, args[2]);
        return answer(json, kDone);
    }
    bool ok = false;
    if (command == L"reg-set" && args.size() == 6) {
        ok = inspector::setValue(root, args[2], args[3], args[4], args[5]);
    } else if (command == L"reg-delete-value" && args.size() == 4) {
        ok = inspector::deleteValue(root, args[2], args[3]);
    } else if (command == L"reg-delete-key" && args.size() == 3) {
        ok = inspector::deleteKey(root, args[2]);
    } else {
        return kUnknown;
    }
    json.beginObject().key("done").value(ok).endObject();
    return answer(json, ok ? kDone : kFailed);
}

}  // namespace

int run(const std::vector<std::wstring>& args) {
    if (args.empty()) {
        return kUnknown;
    }
    const std::wstring& command = args[0];
    if (command == L"tree") {
        inspector::JsonWriter json;
        inspector::writeScreen(json, {args.size() > 1 ? args[1] : L"", false});
        return answer(json, kDone);
    }
    if (command == L"wait-window" && args.size() == 4) {
        return waitWindow(args[1], args[2], std::wcstoul(args[3].c_str(), nullptr, 10));
    }
    if (command == L"wait-exit" && args.size() == 3) {
        return waitExit(std::wcstoul(args[1].c_str(), nullptr, 10),
                        std::wcstoul(args[2].c_str(), nullptr, 10));
    }
    if (command == L"wait-file" && args.size() == 4) {
        return waitFile(args[1], args[2], std::wcstoul(args[3].c_str(), nullptr, 10));
    }
    if (command == L"start" && args.size() >= 2) {
        return start({args.begin() + 1, args.end()});
    }
    if (command == L"kill" && args.size() == 2) {
        return kill(args[1]);
    }
    if (command == L"event-open" && args.size() == 2) {
        return eventOpen(args[1]);
    }
    if (command == L"event-wait" && args.size() == 3) {
        return eventWait(args[1], std::wcstoul(args[2].c_str(), nullptr, 10));
    }
    if (command == L"end" && args.size() == 2) {
        return end(std::wcstoul(args[1].c_str(), nullptr, 10));
    }
    if (command == L"click" && args.size() == 3) {
        return click(args[1], static_cast<int>(std::wcstol(args[2].c_str(), nullptr, 0)));
    }
    if (command == L"show-dialog" && args.size() == 3) {
        return showDialog(args[1], static_cast<int>(std::wcstol(args[2].c_str(), nullptr, 0)));
    }
    if (command == L"message-box" && args.size() == 4) {
        return showMessageBox(args[1], args[2],
                              static_cast<UINT>(std::wcstoul(args[3].c_str(), nullptr, 0)));
    }
    if (command == L"screenshot" && args.size() == 2) {
        inspector::JsonWriter json;
        const bool ok = inspector::captureScreen(args[1]);
        json.beginObject().key("saved").value(ok).endObject();
        return answer(json, ok ? kDone : kFailed);
    }
    if (command.rfind(L"reg-", 0) == 0) {
        return registryCommand(args);
    }
    return kUnknown;
}

namespace {

std::wstring wideLine(const std::string& line) {
    const int chars =
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(chars), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), out.data(), chars);
    return out;
}

std::vector<std::wstring> splitTabs(const std::wstring& line) {
    std::vector<std::wstring> fields(1);
    for (const wchar_t c : line) {
        if (c == L'\t') {
            fields.emplace_back();
        } else if (c != L'\r') {
            fields.back() += c;
        }
    }
    return fields;
}

int serve() {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(in, chunk, sizeof chunk, &got, nullptr) != FALSE && got > 0) {
        pending.append(chunk, got);
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            g_answer = "null";
            const int code = run(splitTabs(wideLine(line)));
            print("{\"code\":" + std::to_string(code) + ",\"answer\":" + g_answer + "}");
        }
    }
    return kDone;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == L"serve") {
        return serve();
    }
    g_answer.clear();
    const int code = run(args);
    if (!g_answer.empty()) {
        print(g_answer);
    }
    return code;
}
