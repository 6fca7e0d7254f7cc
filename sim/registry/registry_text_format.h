#pragma once
// The words of the registry text format, shared by its writer and its reader.
//
//   talvik-registry 1
//   # comment lines and blank lines are ignored
//   key HKEY_LOCAL_MACHINE "Software" "Veltra"      a key: its root, then its names
//   value "ScanKey" dword 0x000000c1                 values of the key above, one a line
//   value "Serial" qword 0x0000000000000001
//   value "" sz "default text"                       "" is the default value
//   value "Path" expand_sz "%windir%\\x"
//   value "Search" multi_sz "first" "second"
//   value "Blob" binary 00ff10                       hex bytes, nothing for none
//   value "Odd" hex 1234 0a0b                        any type number (decimal), any bytes
//   end
//
// Names and strings are quoted (registry_text_escape.h). The readable kinds are used only where
// they give back the exact bytes: a string with its one terminator and no other, a double word
// of four bytes; anything else is written with `hex`. Every key appears on its own line, empty
// ones too, and the closing `end` line shows that the file was written whole.
#include <cstddef>
#include <string_view>

namespace sim::registry {

inline constexpr std::string_view kRegistryTextMagic = "talvik-registry";
inline constexpr std::string_view kRegistryTextVersion = "1";
// The largest text a load takes, which also bounds everything one load can allocate.
inline constexpr std::size_t kMaxRegistryTextSize = 64u << 20;

inline constexpr std::string_view kLocalMachineWord = "HKEY_LOCAL_MACHINE";
inline constexpr std::string_view kCurrentUserWord = "HKEY_CURRENT_USER";

}  // namespace sim::registry
