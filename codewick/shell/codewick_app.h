#pragma once
// Codewick, one object per run: the settings record and its files, the engine link, pod, lock
// and commands, the settings applier, the scanning objects and the shell's own, and the few
// words of state the run keeps (the run flag, the scan thread, the exit request). Nothing of it
// is global, so several Codewicks can run side by side in one simulation.
//
// Without its windows, run() is the whole program: the start-up thread does its work while the
// main thread waits for it (as the power-on box's modal loop would), the scan thread runs, and
// the main thread waits for the exit request ("CodewickExit", signalled as "Power Down Barcode
// and Exit" or a module that does not wake ask for it), then shuts down. Codewick's windows
// call the same steps from their own places: startUp from instance initialisation, shutDown
// from the wedge window's destruction.
#include <cstdint>

#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/engine_wake.h"
#include "codewick/engine/pod_user_interface.h"
#include "codewick/scanning/code_type_display.h"
#include "codewick/scanning/decode_reader.h"
#include "codewick/scanning/keystroke_output.h"
#include "codewick/scanning/recorded_scan_feedback.h"
#include "codewick/scanning/scan_redirect.h"
#include "codewick/scanning/scan_routine.h"
#include "codewick/scanning/scan_thread.h"
#include "codewick/settings/engine_framing.h"
#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "codewick/shell/codewick_program.h"
#include "codewick/shell/codewick_user_interface.h"
#include "codewick/shell/headless_power_on_box.h"
#include "codewick/shell/headless_settings_feedback.h"
#include "codewick/shell/headless_text_control.h"
#include "codewick/shell/platform_message_boxes.h"
#include "codewick/shell/scan_button_mapping.h"
#include "codewick/shell/shutdown_sequence.h"
#include "codewick/shell/startup_thread.h"
#include "platform/system.h"

namespace codewick::shell {

class CodewickApp final : private engine::PodUserInterface {
public:
    explicit CodewickApp(platform::System& system, const CodewickUserInterface& ui = {});
    ~CodewickApp() override;
    CodewickApp(const CodewickApp&) = delete;
    CodewickApp& operator=(const CodewickApp&) = delete;

    // The whole run without windows; returns the exit code, 0.
    std::uint32_t run();

    // Builds the settings paths and runs the start-up thread to its end; true when the engine is
    // up and the program is to run. After false the caller powers the pod down and ends.
    bool startUp();
    // Starts the scan thread; once, after a successful start-up.
    void startScanThread();
    // Asks the run to end; any thread may call it.
    void requestExit();
    // Blocks until the exit is requested.
    void waitForExitRequest();
    // Ends the scan thread, powers the pod down and restores the scan button mapping.
    void shutDown();

    std::uint32_t runFlag() const { return runFlag_; }
    settings::SettingsRecord& record() { return record_; }
    settings::SettingsFiles& files() { return files_; }
    settings::SettingsApplier& applier() { return applier_; }
    engine::EngineCommands& commands() { return commands_; }
    engine::EngineLock& engineLock() { return engineLock_; }
    engine::BarcodePod& pod() { return pod_; }
    scanning::DecodeReader& decodeReader() { return reader_; }
    scanning::CodeTypeDisplay& codeTypeDisplay() { return codeTypes_; }
    scanning::ScanRedirect& scanRedirect() { return redirect_; }
    scanning::ScanRoutine& scanRoutine() { return routine_; }
    scanning::ScanThread& scanThread() { return scanThread_; }
    ScanButtonMapping& scanButtonMapping() { return mapping_; }
    StartupThread& startupThread() { return startup_; }
    // With windows: the wedge window, whose close message the engine wake posts.
    void setWedgeWindow(platform::Hwnd wedge) { wedgeWindow_ = wedge; }
    // The stand-ins used where no window was given.
    const scanning::RecordedScanFeedback& recordedScanFeedback() const { return recordedScans_; }
    const HeadlessPowerOnBox& headlessPowerOnBox() const { return headlessBox_; }

private:
    // PodUserInterface: what the pod and the engine wake ask of the application.
    void showMessage(const char16_t* text) override;
    void hidePowerOnBox() override;
    void stopRunning() override;
    void closeWedgeWindow() override;

    platform::System& system_;
    PlatformMessageBoxes platformMessages_;
    HeadlessPowerOnBox headlessBox_;
    HeadlessSettingsFeedback headlessSettings_;
    HeadlessTextControl headlessControls_;
    scanning::RecordedScanFeedback recordedScans_;
    MessageBoxes& messages_;
    PowerOnBox& box_;
    settings::SettingsFeedback& settingsFeedback_;

    settings::SettingsRecord record_;
    settings::SettingsFiles files_;
    engine::EngineWake wake_;
    engine::EngineLink link_;
    engine::EngineLock engineLock_;
    engine::BarcodePod pod_;
    engine::EngineCommands commands_;
    settings::EngineFraming framing_;
    settings::SettingsApplier applier_;

    scanning::DecodeReader reader_;
    scanning::KeystrokeOutput keys_;
    scanning::ScanRoutine routine_;
    scanning::ScanRedirect redirect_;
    scanning::CodeTypeDisplay codeTypes_;
    scanning::ScanThread scanThread_;

    ScanButtonMapping mapping_;
    StartupThread startup_;
    ShutdownSequence shutdown_;

    // 1 until the engine cannot be brought up or does not wake.
    std::uint32_t runFlag_ = 1;
    platform::Handle scanThreadHandle_ = platform::kNullHandle;
    platform::Handle exitEvent_ = platform::kNullHandle;
    platform::Hwnd wedgeWindow_;
};

}  // namespace codewick::shell
