/*
 * Reads registry trees into JSON and makes the small registry changes a caller asks for. writeKey
 * walks a key depth first: it writes the key's values through writeValueData, then calls itself
 * for each subkey with a longer path from the same root. setValue runs the other way, turning text
 * into raw bytes by type before it touches the registry. The functions share no state, and each
 * one that opens a key closes its handle before it returns.
 */
#include "tests/win32/inspector/registry_commands.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace inspector {

namespace {

constexpr DWORD kNameChars = 256;

// Two digits per byte, high half first and in lower case: the bytes 3f 0a become "3f0a", and no
// bytes give an empty string.
std::string hexBytes(const BYTE* data, DWORD size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (DWORD i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

// Picks the JSON form by registry type. A double or quad word whose stored size is not exactly 4
// or 8 bytes leaves the switch and is written as hex digits, since the registry does not force
// data to match its type.
void writeValueData(JsonWriter& out, DWORD type, const std::vector<BYTE>& data, DWORD size) {
    switch (type) {
        case REG_DWORD:
            if (size == 4) {
                DWORD v = 0;
                std::memcpy(&v, data.data(), 4);
                out.value(std::int64_t{v});
                return;
            }
            break;
        case REG_QWORD:
            if (size == 8) {
                std::uint64_t v = 0;
                std::memcpy(&v, data.data(), 8);
                // JsonWriter gets a signed number here, so a quad word with its top bit set
                // appears as a negative one.
                out.value(static_cast<std::int64_t>(v));
                return;
            }
            break;
        case REG_SZ:
        case REG_EXPAND_SZ: {
            std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / 2);
            // Stored strings usually count their terminator in the size, sometimes more than one,
            // so the zeros at the end are dropped.
            while (!text.empty() && text.back() == L'\0') {
                text.pop_back();
            }
            out.value(text.c_str());
            return;
        }
        case REG_MULTI_SZ: {
            out.beginArray();
            const auto* text = reinterpret_cast<const wchar_t*>(data.data());
            std::size_t at = 0;
            const std::size_t chars = size / 2;
            // An empty item marks the end of the list. For "a", "bc" stored as a 0 b c 0 0, the
            // index goes 0, 2, 5 and stops on the last zero.
            while (at < chars && text[at] != L'\0') {
                const std::wstring item(text + at);
                out.value(item.c_str());
                at += item.size() + 1;
            }
            out.endArray();
            return;
        }
        default:
            break;
    }
    out.value(hexBytes(data.data(), size));
}

int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

HKEY rootKey(const std::wstring& name) {
    if (name == L"HKLM" || name == L"HKEY_LOCAL_MACHINE") {
        return HKEY_LOCAL_MACHINE;
    }
    if (name == L"HKCU" || name == L"HKEY_CURRENT_USER") {
        return HKEY_CURRENT_USER;
    }
    return nullptr;
}

void writeKey(JsonWriter& out, HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        // A subkey that refuses to open therefore leaves a null in its parent's "keys" array, and
        // the walk goes on.
        out.null();
        return;
    }
    out.beginObject();
    out.key("path").value(path.c_str());
    out.key("values").beginArray();
    for (DWORD i = 0;; ++i) {
        wchar_t name[kNameChars];
        DWORD nameChars = kNameChars;
        DWORD type = 0;
        DWORD size = 0;
        // The first call passes no data buffer and only learns the size; the second fetches the
        // bytes.
        if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        // The two extra bytes are zero, so a string stored without a terminator still ends inside
        // the buffer.
        std::vector<BYTE> data(size + 2);
        // The first call replaced the capacity with the name's length, so it must be set again
        // before the next call.
        nameChars = kNameChars;
        RegEnumValueW(key, i, name, &nameChars, nullptr, &type, data.data(), &size);
        out.beginObject();
        out.key("name").value(name);
        out.key("type").value(std::int64_t{type});
        out.key("value");
        writeValueData(out, type, data, size);
        out.endObject();
    }
    out.endArray();
    out.key("keys").beginArray();
    for (DWORD i = 0;; ++i) {
        wchar_t name[kNameChars];
        DWORD nameChars = kNameChars;
        if (RegEnumKeyExW(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // An empty path means the root itself, whose children take no leading backslash; otherwise
        // "Software" and "Test" give "Software\Test".
        writeKey(out, root, path.empty() ? name : path + L"\\" + name);
    }
    out.endArray();
    out.endObject();
    RegCloseKey(key);
}

bool setValue(HKEY root, const std::wstring& path, const std::wstring& name,
              const std::wstring& type, const std::wstring& text) {
    std::vector<BYTE> data;
    DWORD kind = REG_NONE;
    if (type == L"dword" || type == L"qword") {
        // Base 0 lets the prefix choose the base: "16" and "0x10" both give 16.
        const std::uint64_t number = std::wcstoull(text.c_str(), nullptr, 0);
        kind = type == L"dword" ? REG_DWORD : REG_QWORD;
        const std::size_t bytes = kind == REG_DWORD ? 4 : 8;
        data.resize(bytes);
        // Windows stores the low byte first, so copying the first 4 bytes of the 64-bit number
        // yields its low double word.
        std::memcpy(data.data(), &number, bytes);
    } else if (type == L"sz" || type == L"multi_sz") {
        std::wstring chars = text;
        if (type == L"multi_sz") {
            kind = REG_MULTI_SZ;
            for (wchar_t& c : chars) {
                if (c == L'|') {
                    c = L'\0';
                }
            }
            // A multi-string needs a terminator for its last item and one more for the list: "a|b"
            // becomes a 0 b 0 0, the second zero coming from the line shared with "sz".
            chars.push_back(L'\0');
        } else {
            kind = REG_SZ;
        }
        chars.push_back(L'\0');
        data.resize(chars.size() * 2);
        std::memcpy(data.data(), chars.data(), data.size());
    } else if (type == L"binary") {
        kind = REG_BINARY;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            const int high = hexDigit(text[i]);
            const int low = hexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                // Conversion comes before the key is created, so a bad digit leaves the registry
                // unchanged.
                return false;
            }
            data.push_back(static_cast<BYTE>(high << 4 | low));
        }
    } else {
        return false;
    }
    HKEY key = nullptr;
    // Opens the key if it exists and otherwise creates it, with any missing keys on the way.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const bool ok = RegSetValueExW(key, name.c_str(), 0, kind, data.data(),
                                   static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool deleteValue(HKEY root, const std::wstring& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const LONG status = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    // A value that is already gone counts as deleted, but a key that cannot be opened has returned
    // false above.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool deleteKey(HKEY root, const std::wstring& path) {
    // Removes the subkeys and values along with the key, which a plain key deletion would refuse
    // while subkeys remain.
    const LONG status = RegDeleteTreeW(root, path.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace inspector
