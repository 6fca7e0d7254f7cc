#pragma once
// What the inspector's hook (hook/inspect_hook.cpp) answers about a window's font: a font handle
// means something only in the process that made it, so the hook, which runs inside the window's
// process, reads the font there and writes this record into a section the inspector named.
#include <windows.h>

namespace inspector {

inline constexpr wchar_t kFontRequestMessage[] = L"TalvikInspectFont";
// The section's name: this prefix and the inspector's process id, which the request carries in
// its first argument.
inline constexpr wchar_t kFontSectionPrefix[] = L"TalvikInspectFont.";
inline constexpr char kHookProcedure[] = "TalvikInspectHook";
inline constexpr wchar_t kHookLibrary[] = L"TalvikInspectHook.dll";

struct FontAnswer {
    LONG answered;  // 1 once the hook has written the record
    LONG hasFont;   // 0: the window uses the system font (no WM_GETFONT answer)
    LOGFONTW font;
};

}  // namespace inspector
