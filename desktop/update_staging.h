#pragma once
// The staging sequence: the update files from the program folder to the memory card, the
// optional ones first, the instruction file with this run's lines, and the OS image last, so
// the status StatusComplete means every staged file is on the card.
//
// A failed step stops the sequence at once; files already on the card and lines already
// appended stay. The caller shows the failure text returned and writes StatusFailed.
#include <cstdint>

#include "desktop/device_link.h"
#include "platform/system.h"

namespace desktop {

struct StagingRun {
    const char16_t* programFolder;  // ends in a backslash
    const char16_t* cardFolder;     // the card's folder name on the device, without backslashes
    std::uint32_t picVersion;       // the firmware is staged below kCurrentPicVersion
    std::uint32_t installBarcode;   // the cabinet is staged when nonzero
    std::uint32_t stepCount;        // status steps of the OS image copy
};

// 0 when every file was staged; otherwise the failure text: kTextCopyFailed for a copy,
// kTextDeviceFailed for the instruction file. A path that does not fit its buffer fails as the
// step it belongs to.
std::uint32_t stageUpdateFiles(platform::System& system, DeviceLink& link, const StagingRun& run);

}  // namespace desktop
