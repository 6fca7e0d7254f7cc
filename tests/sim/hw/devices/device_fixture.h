/*
 * Lets a test run its body inside a process of the simulated handheld. The constructor registers
 * "probe" and stores an image for it as "\Probe.exe"; runOnHandheld parks the body, starts that
 * image and runs the simulation until idle.
 */
#pragma once
// A simulation with a handheld program that runs a test's body, as the device programs do.
#include <gtest/gtest.h>

#include <functional>

#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::hw {

// The program is registered as a plain function, which cannot capture, so the body reaches it
// through this global.
inline std::function<void(platform::System&)> gBody;

inline std::uint32_t runBody(platform::System& system) {
    gBody(system);
    return 0;
}

class DeviceFixture : public ::testing::Test {
protected:
    DeviceFixture() {
        sim.programs().add({"probe", &runBody, false, false});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Probe.exe", machines::makeProgramImage("probe"));
    }
    ~DeviceFixture() override { gBody = nullptr; }

    void runOnHandheld(std::function<void(platform::System&)> body) {
        gBody = std::move(body);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(talvik::testing::started(sim.handheld().startProcess(u"\\Probe.exe", u"")),
                  nullptr);
        sim.runUntilIdle(kernel::seconds(60));
    }

    HandheldDevices& devices() { return *sim.handheld().devices(); }
    MemoryCard& card() { return devices().card; }

    machines::Simulation sim;
};

}  // namespace sim::hw
