#include "desktop/copy_file_to_device.h"

#include "contracts/update_status.h"
#include "desktop/device_registry.h"

namespace desktop {

namespace {

// Closes what the copy opened and leaves the link without a copy in progress.
void closeFiles(DeviceLink& link) {
    if (link.localFile.valid()) {
        link.kernel().closeHandle(link.localFile);
    }
    link.localFile = platform::kInvalidHandle;
    link.deviceFile = platform::kInvalidHandle;
}

// Opens both files and takes the source's size into remainingBytes; false when any of it fails.
// With `mustHaveBytes` an empty source fails as a missing one does, before the device file is
// made.
bool openFiles(DeviceLink& link, const char16_t* pcPath, const char16_t* devicePath,
               bool mustHaveBytes) {
    platform::Files& files = link.files();
    // An existing file only: a missing source created empty would be staged as an empty update.
    link.localFile = files.createFile(pcPath, platform::kGenericRead, platform::kFileShareRead,
                                      platform::kOpenExisting, platform::kFileAttributeNormal);
    if (!link.localFile.valid()) {
        link.localFile = platform::kInvalidHandle;
        return false;
    }
    std::uint32_t high = 0;
    const std::uint32_t low = files.getFileSize(link.localFile, &high);
    const bool sizeRead = low != platform::kInvalidFileSize ||
                          link.kernel().getLastError() == platform::kErrorSuccess;
    // The count of bytes left is 32-bit: a source of 4 GiB or more would be copied short.
    if (!sizeRead || high != 0 || (mustHaveBytes && low == 0)) {
        closeFiles(link);
        return false;
    }
    link.deviceFile = link.rapi().CeCreateFile(
        devicePath, platform::kGenericWrite, platform::kFileShareWrite, nullptr,
        platform::kCreateAlways, platform::kFileAttributeNormal, platform::kNullHandle);
    if (!link.deviceFile.valid()) {
        closeFiles(link);
        return false;
    }
    link.remainingBytes = low;
    return true;
}

// One block: read it, write it. False when the read or the write failed, fewer bytes were
// written than read, or the source is no longer the size it had (it ran out early or grew).
bool copyBlock(DeviceLink& link, std::uint32_t* bytesRead) {
    std::uint8_t* buffer = link.blockBuffer();
    std::uint32_t read = 0;
    if (!link.files().readFile(link.localFile, buffer, kBlockSize, &read)) {
        return false;
    }
    *bytesRead = read;
    if (read > link.remainingBytes || (read == 0 && link.remainingBytes != 0)) {
        return false;
    }
    std::uint32_t written = 0;
    return link.rapi().CeWriteFile(link.deviceFile, buffer, read, &written, nullptr) &&
           written == read;
}

}  // namespace

LinkResult copyFileToDevice(DeviceLink& link, const char16_t* pcPath, const char16_t* devicePath,
                            std::uint32_t steps) {
    if (link.status() != LinkResult::Connected) {
        return link.status();
    }
    // A copy with status steps is the OS image: its StatusComplete tells the lock screen that
    // the update is on the card, which an empty image is not.
    if (!openFiles(link, pcPath, devicePath, steps > 0)) {
        return LinkResult::CopyFailed;
    }
    std::uint32_t blocks = link.remainingBytes / kBlockSize;
    if (blocks == 0) {
        blocks = 1;
    }
    std::uint32_t stepEvery = steps > 0 ? blocks / steps : 0;
    if (steps > 0 && stepEvery == 0) {
        stepEvery = 1;
    }
    ProgressTarget& progress = link.progressBar();
    progress.setRange(0, static_cast<std::uint16_t>(blocks));
    progress.setStep(1);
    progress.setPosition(0);

    std::uint32_t statusValue = 0;
    std::uint32_t blocksDone = 0;
    bool failed = false;
    do {
        std::uint32_t read = 0;
        if (!copyBlock(link, &read)) {
            failed = true;
            break;
        }
        link.remainingBytes -= read;
        progress.stepIt();
        ++blocksDone;
        if (steps > 0 && blocksDone % stepEvery == 0) {
            ++statusValue;
            writeUpdateStatus(link, statusValue);
        }
    } while (link.remainingBytes != 0);

    progress.stepIt();
    // The device file is closed before the end status goes out: the lock screen takes
    // StatusComplete as "every byte is on the card", which only a closed file guarantees.
    const bool closed = link.rapi().CeCloseHandle(link.deviceFile);
    closeFiles(link);
    const bool done = !failed && closed;
    if (steps > 0) {
        writeUpdateStatus(link, done ? contracts::StatusComplete : contracts::StatusFailed);
    }
    return done ? LinkResult::CopyDone : LinkResult::CopyFailed;
}

}  // namespace desktop
