#pragma once
// A PC and a cradled handheld, with the desktop's code run as a program on the PC: the body gets
// the program's System and a DeviceLink built on it, whose remote API records what it was asked
// and whose file service can be made to lie about sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "contracts/device_facts.h"
#include "desktop/device_link.h"
#include "desktop/recording_progress.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"
#include "tests/desktop/altered_files.h"
#include "tests/desktop/recording_rapi.h"
#include "tests/support/started_process.h"

namespace desktop::testing {

// What the desktop's code has at hand while it runs on the PC.
struct PcProgram {
    platform::System& system;
    RecordingRapi& rapi;
    AlteredFiles& files;
    RecordingProgress& progress;
    DeviceLink& link;
};

// Bytes that differ from block to block, so a block copied twice or skipped shows.
inline std::vector<std::uint8_t> patternBytes(std::size_t size, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 4099 + seed) & 0xFF);
    }
    return bytes;
}

class DesktopFixture : public ::testing::Test {
protected:
    static constexpr char16_t kProgramFolder[] = u"\\Program Files\\Talvik\\";
    static constexpr std::u16string_view kProbePath = u"\\Program Files\\Talvik\\Probe.exe";

    DesktopFixture() {
        sim::machines::ProgramInfo probe;
        probe.id = "desktop-probe";
        probe.entry = &runCurrent;
        probe.importsRapi = true;
        sim.programs().add(probe);
        pcFiles().writeFile(kProbePath, sim::machines::makeProgramImage("desktop-probe"));
    }
    ~DesktopFixture() override { current() = nullptr; }

    // Runs `body` as a program on the PC, and the simulation until everything is idle.
    void runOnPc(std::function<void(PcProgram&)> body,
                 sim::kernel::Micros limit = sim::kernel::seconds(3600)) {
        body_ = std::move(body);
        current() = &body_;
        ASSERT_NE(talvik::testing::started(sim.pc().startProcess(kProbePath, u"")), nullptr);
        sim.runUntilIdle(limit);
    }

    sim::fs::MemoryFileSystem& pcFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.pc().files());
    }
    sim::fs::MemoryFileSystem& handheldFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files());
    }
    sim::hw::HandheldDevices& devices() { return *sim.handheld().devices(); }
    // The card's own file system: its root is the card folder on the handheld.
    sim::fs::MemoryFileSystem& cardFiles() { return devices().card.files(); }
    sim::link::CradleLink& cradle() { return sim.cradleLink(); }

    void putPcFile(std::u16string_view name, std::span<const std::uint8_t> bytes) {
        pcFiles().writeFile(std::u16string(kProgramFolder) + std::u16string(name), bytes);
    }
    void putPcFile(std::u16string_view name, std::string_view text) {
        pcFiles().writeFile(std::u16string(kProgramFolder) + std::u16string(name), text);
    }
    std::optional<std::vector<std::uint8_t>> pcFile(std::u16string_view name) {
        return pcFiles().readFile(std::u16string(kProgramFolder) + std::u16string(name));
    }

    std::optional<std::uint32_t> deviceDword(std::u16string_view name) {
        return sim.handheld().registry().getDword(sim::registry::RegistryRoot::kLocalMachine,
                                                  contracts::kFactsKey, name);
    }

    kit::KitSimulation sim;

private:
    using Body = std::function<void(PcProgram&)>;
    static Body*& current() {
        static Body* body = nullptr;
        return body;
    }
    static std::uint32_t runCurrent(platform::System& system) {
        RecordingRapi rapi(system.rapi());
        AlteredFiles files(system.files());
        RecordingProgress progress;
        DeviceLink link(system.kernel(), files, rapi, progress);
        PcProgram program{system, rapi, files, progress, link};
        (*current())(program);
        return 0;
    }

    Body body_;
};

}  // namespace desktop::testing
