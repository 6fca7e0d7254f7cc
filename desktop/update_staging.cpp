/*
 * Puts an update on the memory card as a chain of copies that ends at the first failure. A small
 * table pairs each optional file with its instruction line, and one loop copies the file before
 * appending the line. The instruction file follows once its lines are complete, then the OS image.
 */
#include "desktop/update_staging.h"

#include "desktop/append_instruction.h"
#include "desktop/copy_file_to_device.h"
#include "desktop/failure_texts.h"
#include "desktop/staging_files.h"
#include "desktop/staging_path.h"

namespace desktop {

namespace {

bool copyToCard(DeviceLink& link, const StagingRun& run, const StagingFile& file,
                std::uint32_t steps) {
    PathBuffer pcPath;
    PathBuffer devicePath;
    // Both paths must fit before the copy is tried, so a name that is too long sends nothing.
    return buildPcPath(pcPath, run.programFolder, file) &&
           buildDevicePath(devicePath, run.cardFolder, file) &&
           copyFileToDevice(link, pcPath, devicePath, steps) == LinkResult::CopyDone;
}

}  // namespace

std::uint32_t stageUpdateFiles(platform::System& system, DeviceLink& link, const StagingRun& run) {
    const bool firmware = run.picVersion < kCurrentPicVersion;
    const bool cabinet = run.installBarcode != 0;
    // The optional files, each followed by the line that tells the device to install it.
    struct Optional {
        bool staged;
        const StagingFile& file;
        std::string_view line;
    };
    const Optional optionals[] = {
        {firmware, kFirmwareFile, kUpdatePicLine},
        {cabinet, kCabinetFile, kUpdateCabLine},
    };
    for (const Optional& optional : optionals) {
        if (!optional.staged) {
            continue;
        }
        if (!copyToCard(link, run, optional.file, 0)) {
            return kTextCopyFailed;
        }
        if (!appendInstruction(system, run.programFolder, optional.line)) {
            return kTextDeviceFailed;
        }
    }
    // One end line closes the optional lines; with neither file staged, nothing is appended.
    if ((firmware || cabinet) && !appendInstruction(system, run.programFolder, kInstructionEnd)) {
        return kTextDeviceFailed;
    }
    // Must follow the last append, or the card's copy would lack this run's lines.
    if (!copyToCard(link, run, kInstructionFile, 0)) {
        return kTextCopyFailed;
    }
    if (!copyToCard(link, run, kOsImageFile, run.stepCount)) {
        return kTextCopyFailed;
    }
    return 0;
}

}  // namespace desktop
