#pragma once
// Codewick with its windows on a factory-fresh virtual handheld, and a person in front of it:
// the main window is up and the setup sheet is a click away. Everything is read and done
// between runs of the simulation, as the operator does it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "codewick/shell/codewick_program.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/serial/serial_trace.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/window_station.h"
#include "tests/support/started_process.h"

namespace codewick::setup::testing {

using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;
using Bytes = std::vector<std::uint8_t>;

inline constexpr char16_t kFolder[] = u"\\Program Files\\Codewick\\";

inline std::u16string settingsPath(const char16_t* file) {
    return std::u16string(kFolder) + file;
}

class SetupRig {
public:
    SetupRig() = default;
    ~SetupRig() { sim.scheduler().killAll(); }

    sim::machines::Machine& handheld() { return sim.handheld(); }
    sim::fs::MemoryFileSystem& files() {
        return static_cast<sim::fs::MemoryFileSystem&>(handheld().files());
    }
    sim::hw::ScanEngine& engine() { return *handheld().scanEngine(); }
    Micros now() { return sim.scheduler().now(); }
    Bytes file(const char16_t* name) {
        return files().readFile(settingsPath(name)).value_or(Bytes{});
    }
    void writeFile(const char16_t* name, const Bytes& bytes) {
        files().writeFile(settingsPath(name), bytes);
    }
    // Changes bytes of LastUser.cfg; before start.
    void setSetting(settings::Field field, std::uint8_t value) {
        Bytes record = file(u"LastUser.cfg");
        record[field] = value;
        writeFile(u"LastUser.cfg", record);
    }

    // Starts Codewick and runs until its main window is on screen and every thread waits.
    void start() {
        codewick =
            talvik::testing::started(handheld().startProcess(shell::kCodewickImagePath, u""));
        ASSERT_NE(codewick, nullptr);
        sim.runUntil([&] { return op.control(IDC_MAIN_SETUP).has_value(); }, seconds(30));
        settle();
        ASSERT_TRUE(op.control(IDC_MAIN_SETUP).has_value());
    }
    // "Barcode Setup" on the main window.
    void openSheet() {
        const auto result = op.click(IDC_MAIN_SETUP);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
        ASSERT_TRUE(op.control(IDC_SETUP_TABS).has_value());
    }
    void startWithSheet() {
        start();
        openSheet();
    }
    void chooseTab(int index) {
        const auto result = op.tab(IDC_SETUP_TABS, index);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
    void click(std::uint32_t id) {
        const auto result = op.click(id);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
    void choose(std::uint32_t list, int index) {
        const auto result = op.choose(list, index);
        ASSERT_TRUE(result.ok()) << result.error();
        settle();
    }
    void settle() { sim.runUntilIdle(seconds(60)); }
    // The byte LastUser.cfg holds now.
    std::uint8_t saved(settings::Field field) { return file(u"LastUser.cfg")[field]; }
    const sim::hw::SerialTrace& trace() { return handheld().serialLine()->trace(); }
    std::size_t packets() { return trace().size(); }
    // The scan button with nothing in front of the engine: the scan thread holds the engine lock
    // for the whole scan time, so a change made now finds the engine busy.
    void holdTheEngine() {
        engine().removeBarcode();
        const std::uint32_t requests = engine().decodeRequests();
        pressScanButton();
        sim.runUntil([&] { return engine().decodeRequests() > requests; }, seconds(5));
        ASSERT_GT(engine().decodeRequests(), requests);
    }
    std::vector<std::uint32_t> beepsSoFar() { return handheld().windows().beeps().types(); }
    void clearBeeps() { handheld().windows().beeps().clear(); }
    std::u16string status() { return op.text(IDC_SETUP_STATUS); }
    // The texts of the message boxes shown so far.
    std::vector<std::u16string> messageBoxTexts() {
        std::vector<std::u16string> texts;
        for (const auto& box : handheld().windows().messageBoxes().records()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // Presses and releases the scan button (key 0, the factory choice).
    void pressScanButton() { handheld().keys()->hold(0, millis(100)); }
    void present(std::uint8_t codeType, const Bytes& data) {
        ASSERT_TRUE(engine().presentBarcode(codeType, std::span(data)));
    }

    SetupRig(const SetupRig&) = delete;
    SetupRig& operator=(const SetupRig&) = delete;

    kit::KitSimulation sim;
    sim::ui::Operator op{sim.handheld()};
    std::shared_ptr<sim::machines::Process> codewick;
};

// The rig as a GoogleTest fixture.
class SetupTest : public ::testing::Test, public SetupRig {};

}  // namespace codewick::setup::testing
