#pragma once
// The installer's one dialog: it queries the cradled handheld, judges what it found, asks for a
// second confirmation, starts the lock screen there and stages the update files on its card,
// and ends with the list of staged files. Every text comes from the language module; the status
// text is hidden and shown around every change so the picture under it is painted again.
//
// Two workers do the slow parts, queryDeviceThread and installThread; they change the controls
// through their windows and the members below without locks (only one simulated thread runs at a
// time, and the user interface thread touches these members only at presses). Only one worker
// runs at a time: presses of Install while one runs do nothing, and after a failure nothing
// more can start; OK or Cancel ends the program.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "desktop/desktop_texts.h"
#include "desktop/device_link.h"
#include "desktop/install_state.h"
#include "desktop/progress_bar.h"
#include "platform/classlib/control.h"
#include "platform/classlib/dialog.h"
#include "platform/system.h"

namespace desktop {

class CDesktopDlg final : public classlib::Dialog {
public:
    CDesktopDlg(platform::System& system, platform::Module languageModule);
    ~CDesktopDlg() override;

    // The state machine of the Install button; also called once by the query worker when the
    // facts have arrived.
    void onInstall();

    // Worker bodies, run as thread procedures on this dialog; each returns 0.
    std::uint32_t queryDeviceThread();
    std::uint32_t installThread();

    // Ends the sequence: only OK remains, the text shows why, and with `writeFailedStatus` the
    // device's update status becomes StatusFailed so the lock screen this run started ends.
    // Before that lock screen starts nothing is written: no status may outlive the run.
    void showFailure(bool writeFailedStatus, std::uint32_t textId);

    InstallState state() const { return state_; }
    std::uint64_t stagedBytes() const { return stagedBytes_; }
    std::uint32_t picVersion() const { return picVersion_; }

protected:
    bool onInitDialog() override;
    // No paint of its own: a minimised dialog has no client area on screen to draw its icon in;
    // the platform shows the icon set at initialisation in the task bar.
    platform::Hicon onQueryDragIcon() override { return icon_; }
    platform::Hbrush onCtlColor(platform::Hdc dc, platform::Hwnd control,
                                std::uint32_t message) override;
    bool onEraseBkgnd(platform::Hdc dc) override;
    bool onButtonClicked(int id) override;

private:
    void evaluateDeviceFacts();
    // Text 3002 or 3003 by the boot version.
    std::uint32_t noCardText() const;
    // The card's folder name turned out empty after the confirmation: no card after all.
    void noCardToStageOn();
    void showConfirmation();
    // Moves each button into the rectangle another one had: `install` gets the rectangle of the
    // button named by `installFrom`, and so on.
    void swapButtons(classlib::Control& installFrom, classlib::Control& okFrom,
                     classlib::Control& cancelFrom);
    // Starts a worker; false (and a failure shown) when the thread cannot be made.
    bool startWorker(platform::ThreadStart body);
    void resetDeviceFacts();
    // The status text: hidden, changed to the module's text `textId`, shown again.
    void setStatusText(std::uint32_t textId);
    // The module's text `textId` into the text buffer.
    void loadText(std::uint32_t textId);
    void showStatusFromBuffer();
    // The query and the staging, after their worker has started; each ends in a failure shown or
    // in the next state.
    void queryDevice();
    void installUpdate();

    platform::Hicon icon_;
    platform::Hbrush backgroundBrush_;
    classlib::Control statusText_;
    std::unique_ptr<DeviceLink> link_;
    platform::Hfont statusFont_;
    classlib::Control installButton_;
    classlib::Control okButton_;
    classlib::Control cancelButton_;
    ProgressBar progressBar_;
    platform::Module languageModule_;
    InstallState state_ = InstallState::Idle;
    std::uint32_t infoReady_ = 0;
    std::uint32_t bootVersion_ = 0;
    std::uint32_t picVersion_ = 0;
    std::uint32_t installBarcode_ = 0;
    std::uint64_t sdFreeSpace_ = 0;
    std::uint64_t sdSize_ = 0;
    std::uint64_t stagedBytes_ = 0;
    std::uint32_t sdResult_ = 1;
    char16_t programFolder_[260] = {};

    // A worker is running: presses of Install are ignored until it ends.
    bool workerRunning_ = false;
    // A failure was shown: nothing more can start.
    bool failed_ = false;
    // This run started the lock screen on the device, which now waits for the update status.
    bool lockStarted_ = false;
    // Every text shown, the staged-file list included.
    char16_t text_[kTextCapacity] = {};
};

}  // namespace desktop
