#pragma once
// The small programs the handheld's shell starts from its four hardware keys as they leave the
// factory. Each one shows nothing and ends at once with 0; a test or a person sees that it ran
// in the machine's process list (its program id) and in the keyboard driver's press records.
//
// The system image installs their program images and the shell's bindings of the keys to
// them (HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Keys\40c1" ... "40c4").
#include <array>
#include <cstdint>

#include "sim/machines/machine.h"
#include "sim/machines/program_table.h"

namespace sim::machines {

struct ShellApplet {
    std::uint32_t key;      // hardware key index 0 ... 3
    const char* programId;  // the id its program image names
    const char16_t* path;   // the image, and the binding's "default" and "ResetCmd"
    const char16_t* name;   // the binding's "Name"
    const char16_t* icon;   // the binding's "Icon"
    std::uint32_t flags;    // the binding's "Flags"
};

inline constexpr std::array<ShellApplet, 4> kShellApplets = {{
    {0, "shell-calendar", u"\\Windows\\Calendar.exe", u"Calendar", u"\\Windows\\Calendar.exe,-1",
     0},
    {1, "shell-contacts", u"\\Windows\\Contacts.exe", u"Contacts", u"\\Windows\\Contacts.exe,-1",
     0},
    {2, "shell-camera", u"\\Windows\\Camera.exe", u"Camera", u"\\Windows\\Camera.exe,-1", 1},
    {3, "shell-recorder", u"\\Windows\\Recorder.exe", u"Recorder", u"\\Windows\\Recorder.exe,-1",
     1},
}};

// Adds the applets' programs to the table the machines start programs from.
void addShellApplets(ProgramTable& programs);
// Installs their images and the shell's bindings of the four keys on the handheld.
void installShellApplets(Machine& handheld);

}  // namespace sim::machines
