/*
 * Holds the constant tables that drive the copying of key bindings into a backup and back, and
 * hands them out as spans that stay valid for the life of the program. Values from three different
 * keys share one backup key, so the backup names carry the prefixes Release_, Hold_ and prog_;
 * without them the two ScanCode values, for example, would overwrite each other.
 */
#include "codewick/shell/scan_button_keys.h"

namespace codewick::shell {

namespace {

// The two messages in each row stand in the order of the fields: first the one for a failed
// restore, then the one for a failed backup.
constexpr ValueCopy kPressRelease[] = {
    {u"ScanCode", u"Release_ScanCode", CopyKind::Dword, u"Error setting ScanCode\r\n",
     u"Error setting backup ScanCode\r\n"},
    {u"AppName", u"Release_AppName", CopyKind::String, u"Error setting AppName\r\n",
     u"Error setting backup AppName\r\n"},
    {u"CmdLine", u"Release_CmdLine", CopyKind::String, u"Error setting CmdLine\r\n",
     u"Error setting backup CmdLine\r\n"},
    {u"HoldUpEventName", u"Release_HoldUpEventName", CopyKind::String,
     u"Error setting HoldUpEventName\r\n", u"Error setting backup HoldUpEventName\r\n"},
};

constexpr ValueCopy kPressHold[] = {
    {u"ScanCode", u"Hold_ScanCode", CopyKind::Dword, u"Error setting Hold ScanCode\r\n",
     u"Error setting backup Hold ScanCode\r\n"},
    {u"AppName", u"Hold_AppName", CopyKind::String, u"Error setting Hold AppName\r\n",
     u"Error setting backup Hold AppName\r\n"},
    {u"CmdLine", u"Hold_CmdLine", CopyKind::String, u"Error setting Hold CmdLine\r\n",
     u"Error setting backup Hold CmdLine\r\n"},
    {u"HoldUpEventName", u"Hold_HoldUpEventName", CopyKind::String,
     u"Error setting Hold HoldUpEventName\r\n", u"Error setting backup Hold HoldUpEventName\r\n"},
};

// The shell's values keep their type; a failed write reads the same both ways.
constexpr ValueCopy kShell[] = {
    {u"default", u"prog_default", CopyKind::AsRead, u"Error setting prog default\r\n",
     u"Error setting prog default\r\n"},
    {u"Name", u"prog_Name", CopyKind::AsRead, u"Error setting prog Name\r\n",
     u"Error setting prog Name\r\n"},
    {u"Icon", u"prog_Icon", CopyKind::AsRead, u"Error setting prog Icon\r\n",
     u"Error setting prog Icon\r\n"},
    {u"ResetCmd", u"prog_ResetCmd", CopyKind::AsRead, u"Error setting prog ResetCmd\r\n",
     u"Error setting prog ResetCmd\r\n"},
    {u"Flags", u"prog_Flags", CopyKind::AsRead, u"Error setting prog Flags\r\n",
     u"Error setting prog Flags\r\n"},
    {u"ResetFlags", u"prog_ResetFlags", CopyKind::AsRead, u"Error setting prog ResetFlags\r\n",
     u"Error setting prog ResetFlags\r\n"},
};

// A restore writes only what the backup holds. Clearing all four first keeps a value set in the
// meantime, such as the mapping's AppName, from surviving where the original binding had none.
constexpr const char16_t* kBindingValues[] = {u"ScanCode", u"AppName", u"CmdLine",
                                              u"HoldUpEventName"};
// AppName is not listed because the mapping overwrites it straight after the clearing.
constexpr const char16_t* kClearedForMapping[] = {u"ScanCode", u"CmdLine", u"HoldUpEventName"};

}  // namespace

std::span<const ValueCopy> pressReleaseCopies() {
    return kPressRelease;
}
std::span<const ValueCopy> pressHoldCopies() {
    return kPressHold;
}
std::span<const ValueCopy> shellCopies() {
    return kShell;
}
std::span<const char16_t* const> bindingValues() {
    return kBindingValues;
}
std::span<const char16_t* const> valuesClearedForMapping() {
    return kClearedForMapping;
}

}  // namespace codewick::shell
