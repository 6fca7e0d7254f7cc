#pragma once
// The handheld shell's shortcut files (".lnk"): the number of characters that follow the '#',
// the '#', and the target in quotes, as in 40#"\Program Files\Codewick\Codewick.exe". The shell
// lists the shortcuts in its start menu folder and starts their targets.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fs/file_system.h"
#include "sim/ui/start_menu.h"

namespace sim::machines {

inline constexpr char16_t kStartMenuFolder[] = u"\\Windows\\Start Menu\\Programs";
inline constexpr std::u16string_view kShortcutExtension = u".lnk";

std::string makeShortcut(std::u16string_view target);
// The target, or nothing for bytes that are no shortcut: no count and '#', a count that does not
// match what follows (a line end after it aside), an empty target or an unclosed quote.
std::optional<std::u16string> parseShortcut(std::span<const std::uint8_t> bytes);
// The start menu's programs: each shortcut in the start menu folder, named by its file name
// without ".lnk", in the folder's name order; files that are no shortcut are left out.
std::vector<ui::StartMenuEntry> startMenuPrograms(fs::FileSystem& files);

}  // namespace sim::machines
