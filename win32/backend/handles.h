#pragma once
// The platform's handles are 32-bit numbers; the Win32 API's are pointers. On 64-bit Windows
// every kernel, window and drawing handle is 32 bits wide in value (a 32-bit process can hold
// the same handle), so a platform value is the handle's low half and the handle is that value
// sign-extended, which also maps the invalid handle value (-1) and the predefined registry keys
// and window positions (HWND_TOPMOST is -1) onto themselves. Module handles are load addresses
// and do not fit: see module_table.h.
#include <windows.h>

#include <cstdint>

#include "platform/gdi_handles.h"
#include "platform/handle.h"
#include "platform/windows.h"

namespace win32 {

template <class Native>
Native toNative(std::uint32_t value) {
    return reinterpret_cast<Native>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

template <class Native>
std::uint32_t toValue(Native handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

inline HANDLE native(platform::Handle h) {
    return toNative<HANDLE>(h.value);
}
inline HWND native(platform::Hwnd h) {
    return toNative<HWND>(h.value);
}
inline HDC native(platform::Hdc h) {
    return toNative<HDC>(h.value);
}
inline HBITMAP native(platform::Hbitmap h) {
    return toNative<HBITMAP>(h.value);
}
inline HBRUSH native(platform::Hbrush h) {
    return toNative<HBRUSH>(h.value);
}
inline HFONT native(platform::Hfont h) {
    return toNative<HFONT>(h.value);
}
inline HICON native(platform::Hicon h) {
    return toNative<HICON>(h.value);
}
inline HKEY native(platform::RegKey k) {
    return toNative<HKEY>(k.value);
}

inline platform::Handle handle(HANDLE h) {
    return {toValue(h)};
}
inline platform::Hwnd hwnd(HWND h) {
    return {toValue(h)};
}
inline platform::Hdc hdc(HDC h) {
    return {toValue(h)};
}
inline platform::Hbitmap hbitmap(HGDIOBJ h) {
    return {toValue(h)};
}
inline platform::Hbrush hbrush(HGDIOBJ h) {
    return {toValue(h)};
}
inline platform::Hfont hfont(HGDIOBJ h) {
    return {toValue(h)};
}
inline platform::Hicon hicon(HICON h) {
    return {toValue(h)};
}
inline platform::RegKey regKey(HKEY k) {
    return {toValue(k)};
}

// A handle carried in a message argument (an HDC in WPARAM, an HWND in LPARAM, ...): the
// platform passes the 32-bit value zero-extended, the API wants the handle sign-extended.
inline std::uintptr_t handleArgument(std::uintptr_t value) {
    return static_cast<std::uintptr_t>(
        static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
}

}  // namespace win32
