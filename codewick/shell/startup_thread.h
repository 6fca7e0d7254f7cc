#pragma once
// The start-up thread, started with the power-on box: it brings the pod up, reads the last
// user's settings, waits for the module to come up, creates the engine lock, initialises the
// link, applies every setting and binds the scan button, stepping the box's progress bar
// through all of it, and closes the box. Any failure shows a message, clears the run flag and
// closes the box; the application then powers the pod down and ends.
//
// It talks to the box only through the box's synchronous calls, while the user-interface thread
// does nothing but serve them.
#include <cstdint>

#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/pod_user_interface.h"
#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "codewick/shell/power_on_box.h"
#include "codewick/shell/scan_button_mapping.h"
#include "platform/system.h"

namespace codewick::shell {

// The warm-up: 30 pauses of 200 ms, one bar step each.
inline constexpr int kWarmUpSteps = 30;
inline constexpr std::uint32_t kWarmUpStepMs = 200;

// The parts of Codewick the start-up works on.
struct StartupParts {
    platform::System& system;
    PowerOnBox& box;
    engine::PodUserInterface& ui;
    settings::SettingsFeedback& feedback;
    engine::BarcodePod& pod;
    engine::EngineLock& engineLock;
    engine::EngineCommands& commands;
    settings::SettingsFiles& files;
    settings::SettingsRecord& record;
    settings::SettingsApplier& applier;
    ScanButtonMapping& mapping;
    // 1 while the program is to run; the start-up clears it when the engine cannot be brought up.
    std::uint32_t& runFlag;
};

class StartupThread {
public:
    explicit StartupThread(const StartupParts& parts) : parts_(parts) {}

    // Runs the start-up, as the thread's procedure (platform::onContext<&StartupThread::run>);
    // returns 0 (the outcome is the run flag).
    std::uint32_t run();

private:
    // Hides the box, shows `text` (none when null: the user has been told), clears the run flag
    // and closes the box.
    void fail(const char16_t* text);
    void warmUp();

    StartupParts parts_;
};

}  // namespace codewick::shell
