#pragma once
// A simulation with a PC program that runs a test's body against the cradle link, and a
// handheld program the body can start through it.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/link/rapi_service.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::link {

inline std::function<void(platform::System&)> gPcBody;
inline std::function<void(platform::System&)> gDeviceBody;

inline std::uint32_t runPcBody(platform::System& system) {
    gPcBody(system);
    return 0;
}
inline std::uint32_t runDeviceBody(platform::System& system) {
    if (gDeviceBody) {
        gDeviceBody(system);
    }
    return 0;
}

inline constexpr char16_t kPcProgram[] = u"\\Program Files\\Desk.exe";
inline constexpr char16_t kDeviceProgram[] = u"\\Probe.exe";

class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() {
        sim.programs().add({"desk", &runPcBody, false, true});
        sim.programs().add({"probe", &runDeviceBody, false, false});
        install(sim.pc(), kPcProgram, "desk");
        install(sim.handheld(), kDeviceProgram, "probe");
    }
    ~LinkFixture() override {
        gPcBody = nullptr;
        gDeviceBody = nullptr;
    }

    static fs::MemoryFileSystem& memory(machines::Machine& machine) {
        return static_cast<fs::MemoryFileSystem&>(machine.files());
    }
    static void install(machines::Machine& machine, std::u16string_view path, std::string_view id) {
        memory(machine).writeFile(path, machines::makeProgramImage(id));
    }

    // Runs `body` in a PC program until everything is idle.
    void runOnPc(std::function<void(platform::System&)> body) {
        gPcBody = std::move(body);
        ASSERT_NE(talvik::testing::started(sim.pc().startProcess(kPcProgram, u"")), nullptr);
        sim.runUntilIdle(kernel::seconds(600));
    }

    // Starts `body` in a PC program and leaves the running to the test.
    void runOnPcAsync(std::function<void(platform::System&)> body) {
        gPcBody = std::move(body);
        ASSERT_NE(talvik::testing::started(sim.pc().startProcess(kPcProgram, u"")), nullptr);
    }

    // Initialises the link and waits for the connection, as a desktop program does.
    static bool connect(platform::System& system) {
        platform::rapi::RapiInit init{platform::rapi::kRapiInitSize, {}, 0};
        if (system.rapi().CeRapiInitEx(&init) < 0) {
            return false;
        }
        const std::uint32_t woke = system.kernel().waitForSingleObject(init.initEvent, 2000);
        return woke == platform::kWaitObject0 && init.initResult >= 0;
    }

    kernel::Micros now() { return sim.scheduler().now(); }

    machines::Simulation sim;
};

}  // namespace sim::link
