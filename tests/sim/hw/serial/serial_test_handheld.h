#pragma once
// A simulated handheld for the serial tests: a test program whose body is the test's lambda
// reaches "COM3:" through the platform calls, while the test plays the device on the line's
// other end, at virtual times it chooses.
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sim/fs/memory_file_system.h"
#include "sim/hw/serial/serial_line.h"
#include "sim/hw/serial/serial_port.h"
#include "sim/kernel/timer.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::hw::testing {

class SerialTestHandheld {
public:
    SerialTestHandheld() {
        // The test plays the device end of the line itself.
        sim.handheld().removeScanEngine();
        sim.programs().add({"serial-test", &runBody, false});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Windows\\SerialTest.exe", machines::makeProgramImage("serial-test"));
    }
    ~SerialTestHandheld() {
        for (auto& timer : timers_) {
            sim.scheduler().disarm(timer);
        }
        body() = nullptr;
    }

    SerialLine& line() { return *sim.handheld().serialLine(); }
    SerialLineEnd& device() { return line().device(); }
    SerialPort& port() { return *sim.handheld().serialPort(); }
    kernel::Micros now() { return sim.scheduler().now(); }

    // At virtual time `time`, does what the device does then.
    void at(kernel::Micros time, std::function<void()> action) {
        timers_.emplace_back(std::move(action));
        sim.scheduler().arm(timers_.back(), time);
    }
    // The bytes 0x00, 0x01, ... `count` of them.
    static std::vector<std::uint8_t> counting(std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
        return bytes;
    }
    // At `time` the device sends counting(count).
    void sendAt(kernel::Micros time, std::uint32_t count) {
        at(time, [this, count] { device().send(counting(count)); });
    }
    // Everything the device has received.
    std::vector<std::uint8_t> deviceReceived() {
        std::vector<std::uint8_t> bytes(device().available());
        device().receive(bytes);
        return bytes;
    }

    // How many sends the handheld made.
    std::size_t hostSends() {
        std::size_t count = 0;
        for (std::size_t i = 0; i < line().trace().size(); ++i) {
            count += line().trace().packet(i).direction == SerialDirection::HostToDevice;
        }
        return count;
    }

    // Starts the body as a program on the handheld.
    void start(std::function<void(platform::System&)> program) {
        body() = std::move(program);
        talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\SerialTest.exe", u""));
    }
    // Starts the body and runs the simulation until it is idle.
    kernel::RunResult run(std::function<void(platform::System&)> program,
                          kernel::Micros limit = kernel::seconds(60)) {
        start(std::move(program));
        return sim.runUntilIdle(limit);
    }

    static platform::Handle openPort(platform::System& system) {
        return system.files().createFile(u"COM3:", platform::kGenericRead | platform::kGenericWrite,
                                         0, platform::kOpenExisting, 0);
    }

    machines::Simulation sim;

private:
    static std::function<void(platform::System&)>& body() {
        static std::function<void(platform::System&)> current;
        return current;
    }
    static std::uint32_t runBody(platform::System& system) {
        body()(system);
        return 0;
    }

    std::deque<kernel::CallbackTimer> timers_;
};

}  // namespace sim::hw::testing
