#pragma once
// A simulated handheld for the engine tests, and Codewick's engine objects as its process
// object holds them. The test's body runs as a program on the handheld; the rig's parts are
// read between runs, or from the body while it runs (nothing else runs then).
#include <memory>
#include <string>
#include <vector>

#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/engine_wake.h"
#include "kit/kit_simulation.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/serial/serial_line.h"
#include "sim/hw/serial/serial_port.h"
#include "tests/codewick/engine/recording_pod_user_interface.h"
#include "tests/support/program_runner.h"

namespace codewick::engine::testing {

// The handheld with its pod lines and its port "COM3:", its engine taken off the line so the
// test can play the engine's lines itself.
struct PodRig {
    explicit PodRig(sim::machines::SimulationOptions options = {}, bool keepEngine = false)
        : runner(options) {
        if (!keepEngine) {
            runner.sim.handheld().removeScanEngine();
        }
    }

    talvik::testing::ProgramRunner<kit::KitSimulation> runner;
    sim::hw::PodLines& lines = *runner.sim.handheld().podLines();
    sim::hw::SerialPort& port = *runner.sim.handheld().serialPort();
    sim::hw::SerialLine& line = *runner.sim.handheld().serialLine();
    RecordingPodUserInterface ui{runner.sim.scheduler()};

    sim::kernel::Micros now() { return runner.sim.scheduler().now(); }
    std::vector<std::u16string> debugTexts() { return runner.sim.handheld().debugLog().texts(); }
};

// The same with the handheld's scan engine at the far end of the line.
struct EngineRig : PodRig {
    explicit EngineRig(sim::machines::SimulationOptions options = {}) : PodRig(options, true) {}
    sim::hw::ScanEngine& engine = *runner.sim.handheld().scanEngine();
};

// The engine objects of one Codewick run.
struct EngineObjects {
    EngineObjects(platform::System& system, PodUserInterface& ui)
        : wake(system, ui), link(system, wake), pod(system, link, ui, lock) {}
    EngineWake wake;
    EngineLink link;
    EngineLock lock;
    BarcodePod pod;
};

// Runs `body(system, link)` as a program once the pod is open (9600 baud, standing time-outs),
// with the debug and pod line logs cleared; `*start` is the virtual time the body began.
template <class Body>
void runWithOpenPod(EngineRig& rig, sim::kernel::Micros* start, Body body) {
    rig.runner.run([&](platform::System& system) {
        EngineObjects engine(system, rig.ui);
        if (!engine.pod.OpenBarcodePod()) {
            return 1u;
        }
        rig.runner.sim.handheld().debugLog().clear();
        rig.lines.clearLog();
        *start = rig.now();
        body(system, engine.link);
        return 0u;
    });
}

}  // namespace codewick::engine::testing
