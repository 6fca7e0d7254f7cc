#pragma once
// The bytes a staging needs free on the memory card: the OS image and the instruction file in
// the program folder, taken before the run appends anything to the instruction file. The
// firmware image and the cabinet are not counted.
#include <cstdint>

#include "platform/system.h"

namespace desktop {

// Sets `*stagedBytes` to the sum and returns true. Both files must exist: a missing one, one
// whose size cannot be read, or an empty OS image fails with `*stagedBytes` 0, and nothing is
// created in the program folder.
bool sumStagedSizes(platform::System& system, const char16_t* programFolder,
                    std::uint64_t* stagedBytes);

}  // namespace desktop
