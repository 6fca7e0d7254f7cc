// TalvikTypeTarget.exe: a window of the tests' own with one multi-line edit that has the
// keyboard focus, so the keystrokes a program injects (Codewick's SendInput) land there, and the
// inspector reads them back as the edit's text (control id 100).
#include <windows.h>

namespace {

constexpr int kEditId = 100;
HWND g_edit = nullptr;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_edit = CreateWindowExW(0, L"EDIT", L"",
                                     WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
                                         ES_WANTRETURN,
                                     0, 0, 300, 200, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                                     nullptr, nullptr);
            return 0;
        case WM_SETFOCUS:
        case WM_ACTIVATE:
            if (g_edit != nullptr) {
                SetFocus(g_edit);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TalvikTypeTarget";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"TalvikTypeTarget", L"Talvik Type Target",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr,
                                  nullptr, instance, nullptr);
    SetForegroundWindow(window);
    SetFocus(g_edit);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
