#pragma once
// The orderly shut-down (the wedge window's destroy handling): end the scan thread, power the
// pod down and give the scan button back to the system.
//
// The scan thread sees "KillScanThread" only between scans, and powering down closes the port
// and deletes the engine lock that a scan in progress is using. So the shut-down signals the
// event and then waits for the thread itself to end, at most as long as the longest scan can
// take, before it powers down; a thread that has not ended by then is reported and the pod is
// powered down all the same.
#include <cstdint>

#include "codewick/engine/barcode_pod.h"
#include "codewick/settings/settings_record.h"
#include "codewick/shell/scan_button_mapping.h"
#include "platform/system.h"

namespace codewick::shell {

class ShutdownSequence {
public:
    ShutdownSequence(platform::System& system, engine::BarcodePod& pod, ScanButtonMapping& mapping,
                     const settings::SettingsRecord& record)
        : system_(system), pod_(pod), mapping_(mapping), record_(record) {}

    // `scanThread` is the scan thread's handle, or invalid when none was started; it is closed.
    void run(platform::Handle scanThread);

    // How long the shut-down waits for the scan thread with the settings in force.
    std::uint32_t scanThreadWaitMs() const;

private:
    void endScanThread(platform::Handle scanThread);

    platform::System& system_;
    engine::BarcodePod& pod_;
    ScanButtonMapping& mapping_;
    const settings::SettingsRecord& record_;
};

}  // namespace codewick::shell
