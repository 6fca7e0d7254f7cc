/*
 * Sends each text to the debugger and then, converted to UTF-8, to a log file whose path the
 * constructor derives from the program's. A path that does not fit leaves the log handle invalid,
 * and the later calls then skip the file.
 */
#include "win32/backend/debug_service.h"

#include <cwchar>

#include "win32/backend/wide_text.h"

namespace win32 {

DebugService::DebugService(const wchar_t* programPath) {
    wchar_t path[MAX_PATH];
    const std::size_t length = std::wcslen(programPath);
    if (length + 1 > MAX_PATH) {
        return;
    }
    std::wmemcpy(path, programPath, length + 1);
    wchar_t* dot = std::wcsrchr(path, L'.');
    wchar_t* slash = std::wcsrchr(path, L'\\');
    // A dot before the last backslash belongs to a folder: "C:\my.app\tool" has no extension, so
    // ".log" goes at its end.
    if (dot == nullptr || (slash != nullptr && dot < slash)) {
        dot = path + length;
    }
    // Five units are ".log" and its terminator.
    if (static_cast<std::size_t>(dot - path) + 5 > MAX_PATH) {
        return;
    }
    std::wcscpy(dot, L".log");
    log_ =
        CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DebugService::~DebugService() {
    if (log_ != INVALID_HANDLE_VALUE) {
        CloseHandle(log_);
    }
}

void DebugService::outputDebugString(const char16_t* text) {
    if (text == nullptr) {
        return;
    }
    const DWORD error = GetLastError();
    OutputDebugStringW(wide(text));
    if (log_ != INVALID_HANDLE_VALUE) {
        // Up to three bytes a UTF-16 unit (a pair takes four for two units).
        char line[platform::kDebugLineCapacity * 3];
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide(text), -1, line, sizeof line, nullptr, nullptr);
        DWORD written = 0;
        // The count includes the terminator: 1 means an empty text, and 0 a failed conversion,
        // such as a text too long for the buffer.
        if (bytes > 1) {
            WriteFile(log_, line, static_cast<DWORD>(bytes - 1), &written, nullptr);
        }
    }
    // Diagnostics never change what the program reads as its last error.
    SetLastError(error);
}

}  // namespace win32
