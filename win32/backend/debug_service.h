#pragma once
// Debug output on the desktop: every text goes to OutputDebugString (a debugger's, or Wine's
// +debugstr channel) and is appended, as UTF-8 and exactly as the program wrote it (its own
// "\r\n" included), to a log file beside the program: "Codewick.exe" writes "Codewick.log".
// Where that file cannot be opened (a folder the user may not write), only OutputDebugString
// gets the text. Each text is one write to a file opened for appending, so lines of several
// threads and processes never interleave within a line.
#include <windows.h>

#include "platform/debug.h"

namespace win32 {

class DebugService final : public platform::Debug {
public:
    // `programPath` is the program's own file.
    explicit DebugService(const wchar_t* programPath);
    ~DebugService() override;
    DebugService(const DebugService&) = delete;
    DebugService& operator=(const DebugService&) = delete;

    void outputDebugString(const char16_t* text) override;

private:
    HANDLE log_ = INVALID_HANDLE_VALUE;
};

}  // namespace win32
