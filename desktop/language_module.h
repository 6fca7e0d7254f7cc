#pragma once
// The name of the language module, "OSString" + language code + ".dll", from the program's
// command line. The code is pasted into a module path, so only a plain code is taken: letters
// and digits, at most kMaxLanguageCodeLength of them. An empty command line means "ENU".
#include <cstddef>

namespace desktop {

inline constexpr std::size_t kModuleNameCapacity = 260;
inline constexpr std::size_t kMaxLanguageCodeLength = 8;

using ModuleName = char16_t[kModuleNameCapacity];

// False, with `name` empty, when the command line is no plain code: such a module is treated as
// one that cannot be loaded.
bool buildLanguageModuleName(const char16_t* commandLine, ModuleName& name);

}  // namespace desktop
