#pragma once
// The platform's wide text is UTF-16 in char16_t; the Win32 API's is UTF-16 in wchar_t, which
// is 16 bits on Windows. These casts are the one place the two meet.
#include <windows.h>

#include <cstddef>
#include <string_view>

#include "platform/resources.h"

namespace win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline wchar_t* wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}
inline const char16_t* utf16(const wchar_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}

// A resource name as the resource calls take it: MAKEINTRESOURCE for an ordinal, else the name
// copied with its terminator into the caller's buffer (names longer than it are cut). Null for
// no name.
class ResourceName {
public:
    explicit ResourceName(const platform::NameOrId& name);
    ResourceName(const ResourceName&) = delete;
    ResourceName& operator=(const ResourceName&) = delete;

    const wchar_t* get() const { return pointer_; }

private:
    static constexpr std::size_t kCapacity = 256;
    wchar_t text_[kCapacity] = {};
    const wchar_t* pointer_ = nullptr;
};

inline ResourceName::ResourceName(const platform::NameOrId& name) {
    if (name.isOrdinal) {
        pointer_ = MAKEINTRESOURCEW(name.ordinal);
        return;
    }
    if (name.name.empty()) {
        return;
    }
    const std::size_t count = name.name.size() < kCapacity ? name.name.size() : kCapacity - 1;
    for (std::size_t i = 0; i < count; ++i) {
        text_[i] = static_cast<wchar_t>(name.name[i]);
    }
    text_[count] = L'\0';
    pointer_ = text_;
}

// Copies a wide string into a fixed field, cut to fit and always terminated (an empty field
// stays untouched).
template <std::size_t N>
void copyField(char16_t (&field)[N], std::u16string_view text) {
    const std::size_t count = text.size() < N ? text.size() : N - 1;
    text.copy(field, count);
    field[count] = u'\0';
}

}  // namespace win32
