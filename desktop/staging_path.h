#pragma once
// Building the paths of a staging in the fixed buffers the program keeps them in: a PC file is
// the program folder (ending in a backslash) and the file name; a device file is "\" and the
// name at the device root, or "\" + card folder + "\" + name on the memory card.
//
// A path that does not fit its buffer is not cut: the call fails and leaves an empty string, so
// a truncated name can never be opened or created in place of the right one.
#include <cstddef>
#include <cstdint>

#include "desktop/staging_files.h"

namespace desktop {

// Wide characters of every path buffer, terminator included.
inline constexpr std::size_t kPathCapacity = 260;

using PathBuffer = char16_t[kPathCapacity];

// The program folder + `file.pcName`.
bool buildPcPath(PathBuffer& path, const char16_t* programFolder, const StagingFile& file);
// The device path of `file`; `cardFolder` is used only for card-folder destinations.
bool buildDevicePath(PathBuffer& path, const char16_t* cardFolder, const StagingFile& file);

}  // namespace desktop
