// The dialog's two workers: the device query and the staging.
#include "contracts/device_facts.h"
#include "contracts/update_screen_layout.h"
#include "desktop/connect_device.h"
#include "desktop/copy_file_to_device.h"
#include "desktop/desktop_dlg.h"
#include "desktop/device_registry.h"
#include "desktop/pic_version.h"
#include "desktop/staging_files.h"
#include "desktop/staging_path.h"
#include "desktop/start_device_program.h"
#include "desktop/update_staging.h"

namespace desktop {

namespace {

constexpr char16_t kBatteryKey[] = u"Drivers\\Builtin\\Battery";
constexpr char16_t kPicVersionValue[] = u"PICVersion";
constexpr char16_t kCardProfileKey[] = u"\\System\\StorageManager\\Profiles\\SDMemory";
constexpr char16_t kCardFolderValue[] = u"Folder";
// The card folder name is read as at most this many bytes.
constexpr std::uint32_t kCardFolderBytes = 260;

// TalvikInfoQuery's answer is polled this often, this far apart.
constexpr std::uint32_t kInfoPolls = 20;
constexpr std::uint32_t kInfoPollIntervalMs = 500;

// Nothing to do between a program's copy and its start.
bool nothingBeforeStart(DeviceLink& /*link*/) {
    return true;
}

// Copies a program from the program folder to the device root, runs `beforeStart` and starts
// the program there; the text of the failure, or 0. A failed `beforeStart` starts nothing.
std::uint32_t copyAndStart(DeviceLink& link, const char16_t* programFolder,
                           const StagingFile& program,
                           bool (*beforeStart)(DeviceLink&) = nothingBeforeStart) {
    PathBuffer from;
    PathBuffer to;
    if (!buildPcPath(from, programFolder, program) || !buildDevicePath(to, nullptr, program) ||
        copyFileToDevice(link, from, to, 0) != LinkResult::CopyDone) {
        return kTextCopyFailed;
    }
    if (!beforeStart(link) || startDeviceProgram(link, to) != LinkResult::ProcessStarted) {
        return kTextDeviceFailed;
    }
    return 0;
}

// The lock screen ends on the first status it reads: a value an earlier run left behind (500
// after a good one) would be taken for this run's, and could have the device flash an update
// that is not on the card yet. It starts only once no status is there.
bool noEarlierStatus(DeviceLink& link) {
    return clearUpdateStatus(link) == LinkResult::RegistryDone;
}

}  // namespace

std::uint32_t CDesktopDlg::queryDeviceThread() {
    queryDevice();
    workerRunning_ = false;
    if (infoReady_ != 0) {
        // The facts are in: judge them on this thread (the state is still Checking).
        onInstall();
    }
    return 0;
}

std::uint32_t CDesktopDlg::installThread() {
    installUpdate();
    workerRunning_ = false;
    return 0;
}

void CDesktopDlg::resetDeviceFacts() {
    infoReady_ = 0;
    bootVersion_ = 0;
    picVersion_ = 0;
    installBarcode_ = 0;
    sdSize_ = 0;
    sdFreeSpace_ = 0;
    sdResult_ = contracts::SdNoCard;
}

void CDesktopDlg::queryDevice() {
    resetDeviceFacts();
    DeviceLink& link = *link_;
    if (connectDevice(link) != LinkResult::Connected) {
        showFailure(false, kTextConnectFailed);
        return;
    }
    clearDeviceFacts(link);

    // A missing or odd value leaves the buffer zeroed, which parses as 0: the firmware is staged.
    char16_t picText[kPicVersionChars] = {};
    readDeviceString(link, kBatteryKey, kPicVersionValue, picText, sizeof picText);
    picVersion_ = parsePicVersion(picText);

    if (const std::uint32_t failure = copyAndStart(link, programFolder_, kInfoQueryFile)) {
        showFailure(false, failure);
        return;
    }

    // TalvikInfoQuery writes "InfoDone" last: once it reads nonzero, every fact is there.
    platform::Kernel& kernel = system().kernel();
    bool done = false;
    for (std::uint32_t poll = 0; poll < kInfoPolls && !done; ++poll) {
        std::uint32_t infoDone = 0;
        done = readDeviceDword(link, contracts::kInfoDoneValue, &infoDone) ==
                   LinkResult::RegistryDone &&
               infoDone != 0;
        if (!done && poll + 1 < kInfoPolls) {
            kernel.sleep(kInfoPollIntervalMs);
        }
    }
    if (!done) {
        showFailure(true, kTextDeviceFailed);
        return;
    }

    const bool read =
        readDeviceDword(link, contracts::kBootVersionValue, &bootVersion_) ==
            LinkResult::RegistryDone &&
        readDeviceDword(link, contracts::kInstallBarcodeValue, &installBarcode_) ==
            LinkResult::RegistryDone &&
        readDeviceQword(link, contracts::kSdSizeValue, &sdSize_) == LinkResult::RegistryDone &&
        readDeviceQword(link, contracts::kSdFreeSpaceValue, &sdFreeSpace_) ==
            LinkResult::RegistryDone &&
        readDeviceDword(link, contracts::kSdResultValue, &sdResult_) == LinkResult::RegistryDone;
    if (!read) {
        showFailure(true, kTextDeviceFailed);
        return;
    }
    infoReady_ = 1;
}

void CDesktopDlg::installUpdate() {
    contracts::UpdateScreenLayout layout{};
    const platform::CustomResource* resource = system().resources().findResource(
        platform::kOwnModule, contracts::kUpdateScreenLayoutResourceId,
        contracts::kDesktopLayoutResourceType);
    if (resource == nullptr || !contracts::readUpdateScreenLayout(resource->data, &layout)) {
        showFailure(false, kTextDeviceFailed);
        return;
    }

    installButton_.hide();
    cancelButton_.hide();
    progressBar_.control().show();
    setStatusText(kTextInstalling);

    DeviceLink& link = *link_;
    // The copy comes first, so a handheld that left the cradle fails it as a copy does.
    if (const std::uint32_t failure =
            copyAndStart(link, programFolder_, kLockFile, noEarlierStatus)) {
        showFailure(false, failure);
        return;
    }
    lockStarted_ = true;

    // Zeroed, and one character longer than the bytes read, so the name is always terminated.
    char16_t cardFolder[kCardFolderBytes / 2 + 1] = {};
    if (readDeviceString(link, kCardProfileKey, kCardFolderValue, cardFolder, kCardFolderBytes) !=
        LinkResult::RegistryDone) {
        showFailure(true, kTextDeviceFailed);
        return;
    }

    // An empty name is the device's root, not a card: nothing is staged, and the user is told
    // that no card was found, as at the query.
    if (cardFolder[0] == u'\0') {
        noCardToStageOn();
        return;
    }

    const StagingRun run{programFolder_, cardFolder, picVersion_, installBarcode_,
                         layout.stepCount};
    if (const std::uint32_t failure = stageUpdateFiles(system(), link, run)) {
        showFailure(true, failure);
        return;
    }

    // Install back at OK's place, OK at Cancel's, Cancel at Install's: the template's layout.
    swapButtons(okButton_, cancelButton_, installButton_);
    progressBar_.control().hide();
    installButton_.show();
    setStatusText(kTextStaged);
    state_ = InstallState::Staged;
}

}  // namespace desktop
