#pragma once
// Where the keyboard driver and the shell keep the bindings of the hardware keys, and what the
// scan button mapping copies between a key's bindings and its backup, with the debug line each
// failed write leaves.
//
// A key index N names its press-release binding "ControlPanel\Keybd\PressRelease\N" and its
// press-hold binding "ControlPanel\Keybd\PressHold\N" (current user), and its shell binding
// "Software\Microsoft\Shell\Keys\40cM" with M = N + 1 (local machine).
#include <cstdint>
#include <span>

#include "platform/handle.h"

namespace codewick::shell {

inline constexpr platform::RegKey kBindingRoot = platform::kHKeyCurrentUser;
inline constexpr platform::RegKey kShellRoot = platform::kHKeyLocalMachine;

inline constexpr char16_t kPressReleaseRoot[] = u"ControlPanel\\Keybd\\PressRelease";
inline constexpr char16_t kPressReleaseFormat[] = u"ControlPanel\\Keybd\\PressRelease\\%u";
inline constexpr char16_t kPressHoldFormat[] = u"ControlPanel\\Keybd\\PressHold\\%u";
inline constexpr char16_t kShellKeyFormat[] = u"Software\\Microsoft\\Shell\\Keys\\40c%u";
inline constexpr char16_t kBackupKey[] = u"ControlPanel\\Keybd\\RestoreScan";

// In the press-release root while a key is taken over: its index.
inline constexpr char16_t kCurrentScanKey[] = u"CurrentScanKey";

// The program the taken key starts.
inline constexpr char16_t kAppNameValue[] = u"AppName";
inline constexpr char16_t kPresslingPath[] = u"\\Windows\\Pressling.exe";

// How a value travels into the backup and back.
enum class CopyKind : std::uint8_t {
    Dword,   // four bytes, written as a double word
    String,  // the length read, written as a string whatever its type was
    AsRead,  // the type and the length read
};

struct ValueCopy {
    const char16_t* value;   // the name in the binding
    const char16_t* backup;  // the name in the backup key
    CopyKind kind;
    const char16_t* restoreFailed;  // debug line when writing it back fails
    const char16_t* backupFailed;   // debug line when writing the backup fails
};

// The four values of a press-release binding, the four of a press-hold binding, and the six of a
// shell binding.
std::span<const ValueCopy> pressReleaseCopies();
std::span<const ValueCopy> pressHoldCopies();
std::span<const ValueCopy> shellCopies();

// The four values of a binding, all cleared before a restore; and the three the mapping clears
// beside the program it writes.
std::span<const char16_t* const> bindingValues();
std::span<const char16_t* const> valuesClearedForMapping();

}  // namespace codewick::shell
