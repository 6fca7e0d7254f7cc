/*
 * Runs a modal dialog whose message loop stays free while a second thread does the long work. show
 * opens the dialog; its initialisation centres the box and starts the worker, which applies the
 * settings and then sends the box a close message. show then waits for the thread and closes its
 * handle.
 */
#include "codewick/setup/loading_box.h"

#include "codewick/resources/resource.h"
#include "codewick/setup/progress_bar_apply.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

// One of these steps is taken before the apply starts, which leaves four for the apply to fill the
// bar.
constexpr int kProgressSteps = 5;
constexpr char16_t kLoadingText[] = u"Loading parameters...";

}  // namespace

std::intptr_t LoadingBox::show(platform::Hwnd owner) {
    const std::intptr_t result = system_.windows().dialogBoxParam(
        platform::kOwnModule, static_cast<std::uint16_t>(IDD_POWER_ON), owner,
        platform::onContext<&LoadingBox::BoxProc>, this, 0);
    if (worker_.valid()) {
        // The worker's last act was closing the box; wait for its end so nothing of it
        // outlives this call.
        system_.kernel().waitForSingleObject(worker_, platform::kInfinite);
        system_.kernel().closeHandle(worker_);
        // Cleared so that a later show that starts no thread does not wait on a closed handle.
        worker_ = platform::kNullHandle;
    }
    return result;
}

std::intptr_t LoadingBox::BoxProc(platform::Hwnd box, std::uint32_t message, platform::WParam,
                                  platform::LParam) {
    switch (message) {
        case platform::kWmInitDialog:
            initialise(box);
            return 1;
        case platform::kWmClose:
            system_.windows().endDialog(box, 0);
            return 1;
        case platform::kWmDestroy:
            return 1;
        default:
            return 0;
    }
}

void LoadingBox::initialise(platform::Hwnd box) {
    platform::Windows& windows = system_.windows();
    platform::Rect rect;
    windows.getWindowRect(box, &rect);
    // A box 200 pixels wide on a 240-pixel screen gets x = (240 - 200) / 2 = 20.
    const int x = (windows.getSystemMetrics(platform::kSmCxScreen) - rect.width()) / 2;
    const int y = (windows.getSystemMetrics(platform::kSmCyScreen) - rect.height()) / 2;
    windows.setWindowPos(box, platform::kHwndTopmost, x, y, 0, 0, platform::kSwpNoSize);
    // The worker reads box_ and progressBar_, so both must be set before the thread is created.
    box_ = box;
    progressBar_ = windows.getDlgItem(box, IDC_POWER_PROGRESS);
    worker_ =
        system_.kernel().createThread(platform::onContext<&LoadingBox::WorkerProc>, this, nullptr);
    if (!worker_.valid()) {
        // Without a worker the settings still reach the engine: here, then the box closes.
        applyWithProgress();
        windows.endDialog(box, 0);
    }
}

std::uint32_t LoadingBox::WorkerProc() {
    applyWithProgress();
    // Sending the message makes the dialog's own thread run endDialog; the worker returns right
    // after.
    system_.windows().sendMessage(box_, platform::kWmClose, 0, 0);
    return 0;
}

void LoadingBox::applyWithProgress() {
    platform::Windows& windows = system_.windows();
    windows.sendMessage(progressBar_, platform::kPbmSetRange, 0,
                        platform::makeLParam(0, kProgressSteps));
    windows.sendMessage(progressBar_, platform::kPbmSetStep, 1, 0);
    windows.sendMessage(progressBar_, platform::kPbmStepIt, 0, 0);
    windows.setDlgItemText(box_, IDC_POWER_STATUS, kLoadingText);
    ProgressBarApply progress(windows, progressBar_);
    applier_.applyAllSettings(progress);
}

}  // namespace codewick::setup
