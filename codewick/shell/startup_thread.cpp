/*
 * Runs the start-up as one straight sequence in which later steps rely on earlier ones: the record
 * is read before the applier and the scan button choice use it, and the engine lock is created
 * before the link is initialised. Each early exit clears the run flag before it closes the box, so
 * the outcome is settled by the time the box goes. Success leaves the flag as it was.
 */
#include "codewick/shell/startup_thread.h"

#include "codewick/engine/link_initialization.h"
#include "platform/debug.h"

namespace codewick::shell {

namespace {

constexpr char16_t kPoweringOnText[] = u"Powering on barcode module...";
constexpr char16_t kLoadingText[] = u"Loading parameters from last user...";
constexpr char16_t kReadFailedFormat[] = u"ERROR reading file %s";
constexpr char16_t kCommunicationFailed[] = u"ERROR communicating with barcode";
// The read failure's text with the longest path.
constexpr std::size_t kMessageCapacity = 128;

}  // namespace

std::uint32_t StartupThread::run() {
    PowerOnBox& box = parts_.box;
    box.setStatusText(kPoweringOnText);
    box.setProgressRange(0, kProgressRangeHigh);
    box.setProgressStep(1);
    box.setProgressPosition(0);

    // The pod has shown its own message.
    if (!parts_.pod.OpenBarcodePod()) {
        parts_.runFlag = 0;
        box.close();
        return 0;
    }
    const char16_t* lastUser = parts_.files.path(settings::SettingsFile::LastUser);
    if (!parts_.files.readSettingsFile(lastUser, parts_.record)) {
        char16_t text[kMessageCapacity];
        const platform::FormatArg path(lastUser);
        platform::formatDebugText(text, kMessageCapacity, kReadFailedFormat, &path, 1);
        fail(text);
        return 0;
    }
    // Takes at least 6 seconds (30 pauses of 200 ms).
    warmUp();
    parts_.engineLock.create(parts_.system.kernel());
    if (!engine::InitializeBarcodeCommunications(parts_.system, parts_.commands, parts_.applier,
                                                 parts_.ui)) {
        // An engine that did not wake has told the user already, and the program is closing.
        fail(parts_.commands.link().engineGivenUp() ? nullptr : kCommunicationFailed);
        return 0;
    }
    box.setStatusText(kLoadingText);
    parts_.applier.applyAllSettings(box);
    // Comes last, so a start-up that failed earlier has not touched the key's bindings.
    parts_.mapping.selectScanButton(parts_.record[settings::scanButton]);
    box.close();
    return 0;
}

void StartupThread::fail(const char16_t* text) {
    // Hidden first, so the box does not stand in front of the message.
    parts_.box.hide();
    if (text != nullptr) {
        parts_.ui.showMessage(text);
    }
    parts_.runFlag = 0;
    parts_.box.close();
}

void StartupThread::warmUp() {
    for (int i = 0; i < kWarmUpSteps; ++i) {
        parts_.system.kernel().sleep(kWarmUpStepMs);
        parts_.box.stepIt();
        // Asked anew at each step, so a box held back at first can still come forward later.
        if (parts_.feedback.mayTakeForeground()) {
            parts_.box.bringBoxToForeground();
        }
    }
}

}  // namespace codewick::shell
