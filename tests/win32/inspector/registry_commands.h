#pragma once
// The inspector's registry commands: reading a key with everything below it as JSON, and
// setting or deleting values and keys (what a test arranges before it starts a program).
#include <windows.h>

#include <string>

#include "tests/win32/inspector/json_writer.h"

namespace inspector {

// "HKLM" / "HKCU" (or the long names); null for any other.
HKEY rootKey(const std::wstring& name);

// {"path": ..., "values": [{"name", "type", "value"}...], "keys": [...]} or null when the key
// does not open. Double and quad words are numbers, strings strings, multi-strings arrays,
// anything else a string of hex digits.
void writeKey(JsonWriter& out, HKEY root, const std::wstring& path);

// TYPE is "dword", "qword", "sz", "multi_sz" (items separated by "|") or "binary" (hex digits).
bool setValue(HKEY root, const std::wstring& path, const std::wstring& name,
              const std::wstring& type, const std::wstring& text);
bool deleteValue(HKEY root, const std::wstring& path, const std::wstring& name);
bool deleteKey(HKEY root, const std::wstring& path);

}  // namespace inspector
