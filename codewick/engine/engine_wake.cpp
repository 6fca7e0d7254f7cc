#include "codewick/engine/engine_wake.h"

#include "codewick/engine/link_timing.h"
#include "codewick/engine/pod_wiring.h"

namespace codewick::engine {
namespace {

constexpr char16_t kNotResponding[] =
    u"The Barcode module is not responding.  Please reboot and try again.  If this continues, "
    u"call your service center.";

}  // namespace

bool EngineWake::EngineAwake() {
    // A read the library refuses leaves the word as it was; taking the engine as awake then
    // lets the exchange itself find out, rather than holding the wake line for two seconds.
    std::uint32_t levels = 0;
    system_.qxapi().QXGetGPIO(&levels);
    return (levels & kReadyLine) == 0;
}

void EngineWake::WakeEngine() {
    const platform::qxapi::Library& qx = system_.qxapi();
    platform::Kernel& kernel = system_.kernel();
    qx.QXSetGPIO(0, kWakeLine);
    kernel.sleep(kWakePulseMs);
    qx.QXSetGPIO(kWakeLine, kWakeLine);
    kernel.sleep(kWakeSettleMs);
    if (!EngineAwake()) {
        qx.QXSetGPIO(0, kWakeLine);
        // Each check follows a pause, so the engine gets the full hold and an answer to the
        // last check still counts.
        bool awake = false;
        for (std::uint32_t pauses = 0; pauses < kWakeHoldPauses && !awake; ++pauses) {
            kernel.sleep(kWakeHoldPauseMs);
            awake = EngineAwake();
        }
        qx.QXSetGPIO(kWakeLine, kWakeLine);
        if (!awake) {
            gaveUp_ = true;
            ui_.showMessage(kNotResponding);
            ui_.stopRunning();
            ui_.closeWedgeWindow();
        }
    }
    kernel.sleep(kWakeSettleMs);
}

}  // namespace codewick::engine
