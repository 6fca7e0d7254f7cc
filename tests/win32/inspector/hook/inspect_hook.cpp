// TalvikInspectHook.dll: the part of the inspector that runs inside an inspected program, set as
// a hook on the messages sent to one of its threads. It answers the inspector's font request
// (font_answer.h) and lets every other message pass unchanged.
#include <cwchar>

#include "tests/win32/inspector/font_answer.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    TalvikInspectHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(inspector::kFontRequestMessage);
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message != nullptr && message->message == request) {
        wchar_t name[64];
        std::swprintf(name, 64, L"%ls%lu", inspector::kFontSectionPrefix,
                      static_cast<unsigned long>(message->wParam));
        const HANDLE section = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
        if (section != nullptr) {
            auto* answer = static_cast<inspector::FontAnswer*>(
                MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, sizeof(inspector::FontAnswer)));
            if (answer != nullptr) {
                const auto font =
                    reinterpret_cast<HFONT>(SendMessageW(message->hwnd, WM_GETFONT, 0, 0));
                answer->hasFont =
                    font != nullptr &&
                    GetObjectW(font, sizeof answer->font, &answer->font) == sizeof answer->font;
                answer->answered = 1;
                UnmapViewOfFile(answer);
            }
            CloseHandle(section);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
