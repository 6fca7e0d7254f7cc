#pragma once
// What the keyboard driver did with one press of a hardware key.
#include <cstdint>
#include <string>

#include "sim/kernel/virtual_time.h"

namespace sim::hw {

enum class KeyPressOutcome {
    Started,           // the program of the key's press-release binding was started
    ShellStarted,      // the key had no such binding; the shell's program was started
    NoBinding,         // neither binding names a program: nothing happened
    StartFailed,       // a binding names a program that cannot start (missing, not a program)
    KeyboardDisabled,  // the keyboard is locked ("ControlPanel\Keybd" "Disabled" set)
    HandedOutside,     // a key driver outside the simulation took the press
};

struct KeyPressRecord {
    kernel::Micros time = 0;
    std::uint32_t key = 0;
    KeyPressOutcome outcome = KeyPressOutcome::NoBinding;
    std::u16string program;      // the path started or tried; empty when none was
    std::u16string commandLine;  // "CmdLine" of a press-release binding
    std::uint32_t error = 0;     // the start's error code (0 when it started)
};

}  // namespace sim::hw
