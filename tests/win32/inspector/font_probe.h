#pragma once
// Reads the fonts of windows of other processes through the inspector's hook library: one hook
// on each thread asked about, removed when the probe ends.
#include <windows.h>

#include <map>

#include "tests/win32/inspector/font_answer.h"

namespace inspector {

class FontProbe {
public:
    FontProbe();
    ~FontProbe();
    FontProbe(const FontProbe&) = delete;
    FontProbe& operator=(const FontProbe&) = delete;

    // The window's font; false when it has none of its own or cannot be asked.
    bool font(HWND window, LOGFONTW* font);

private:
    HMODULE library_ = nullptr;
    HOOKPROC procedure_ = nullptr;
    UINT request_ = 0;
    HANDLE section_ = nullptr;
    FontAnswer* answer_ = nullptr;
    std::map<DWORD, HHOOK> hooks_;
};

}  // namespace inspector
