/*
 * Copies the primary screen into a bitmap in memory and writes it out as a BMP: file header, info
 * header, then pixels. The pixel memory belongs to the bitmap, so the file is written before the
 * bitmap is deleted. The result is true only if the copy and all three writes succeed.
 */
#include "tests/win32/inspector/screen_capture.h"

#include <windows.h>

#include <vector>

namespace inspector {

bool captureScreen(const std::wstring& path) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height stores the bottom row first, the order a BMP file expects.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap != nullptr) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch drawing, so it must finish before the pixels are read directly.
        GdiFlush();
        SelectObject(memory, old);
    }
    // Rows are padded to multiples of 4 bytes: 1366 pixels take 4098 bytes, rounded up to 4100.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD pixels = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + pixels;
    if (ok) {
        const HANDLE out =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ok = out != INVALID_HANDLE_VALUE &&
             WriteFile(out, &file, sizeof file, &written, nullptr) != FALSE &&
             WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) != FALSE &&
             WriteFile(out, bits, pixels, &written, nullptr) != FALSE;
        if (out != INVALID_HANDLE_VALUE) {
            CloseHandle(out);
        }
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace inspector
