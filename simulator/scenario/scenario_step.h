#pragma once
// A parsed scenario line: the command it names, its arguments in the order of the command's
// pattern, and where it stands in the script. The parser fills it; the runner and the command
// handlers read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simulator {

struct ScenarioCommand;

enum class ArgumentKind : std::uint8_t {
    Choice,       // {shielded|nonshielded|none}: one of the words
    Duration,     // <duration>: 7s, 250ms, 1.5s
    Byte,         // <byte>: 0x03 or 3
    Dword,        // <dword>: a 32-bit number, decimal or 0x hexadecimal
    Count,        // <count>: a decimal number
    Key,          // <key>: a hardware key index, 0 ... 3
    Text,         // <text>: quoted, with C escapes
    Path,         // <path>: a path on the handheld, taken as written
    Name,         // <name>: a registry value name, taken as written
    String,       // <string>: a registry string, taken as written
    RegistryKey,  // <registry-key>: HKLM\... or HKCU\..., taken as written
    HostFile,     // <host-file>: a file on the host, taken as written
};

struct ScenarioArgument {
    ArgumentKind kind = ArgumentKind::Choice;
    // Choice: the word; Text: the decoded bytes; the others taken as written: the UTF-8 text.
    std::string text;
    // Path, Name, String, RegistryKey: the text in UTF-16 (RegistryKey: without its root).
    std::u16string wide;
    // Duration: microseconds; Byte, Dword, Count, Key: the value; RegistryKey: the root
    // (0 HKEY_LOCAL_MACHINE, 1 HKEY_CURRENT_USER).
    std::uint64_t number = 0;
};

struct ScenarioStep {
    const ScenarioCommand* command = nullptr;
    std::vector<ScenarioArgument> arguments;
    std::size_t line = 0;
    // The command as written, without blanks around it or a comment after it.
    std::string source;
};

}  // namespace simulator
