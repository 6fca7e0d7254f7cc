#pragma once
// Both machines of one simulation with TalvikDesktop installed on the PC as the factory leaves
// it: the test starts the program, drives its dialog through the operator (clicks, reading the
// controls) and reads what landed on the handheld, all in virtual time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contracts/device_facts.h"
#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "desktop/desktop_texts.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/ui_actions.h"
#include "sim/ui/driver/window_inspector.h"
#include "sim/ui/window_station.h"
#include "tests/support/started_process.h"

namespace desktop::testing {

using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;

class DialogFixture : public ::testing::Test {
protected:
    sim::ui::WindowInspector inspector() { return sim::ui::WindowInspector(sim.pc().windows()); }
    sim::ui::UiActions actions() { return sim::ui::UiActions(sim.pc().windows()); }
    sim::hw::HandheldDevices& devices() { return *sim.handheld().devices(); }
    sim::fs::MemoryFileSystem& pcFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.pc().files());
    }
    sim::fs::MemoryFileSystem& handheldFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files());
    }

    std::u16string pcPath(std::u16string_view name) {
        return std::u16string(kDesktopProgramFolder) + std::u16string(name);
    }
    std::optional<std::vector<std::uint8_t>> pcFile(std::u16string_view name) {
        return pcFiles().readFile(pcPath(name));
    }
    std::optional<std::vector<std::uint8_t>> cardFile(std::u16string_view name) {
        return devices().card.files().readFile(u"\\" + std::u16string(name));
    }

    // Starts TalvikDesktop with `commandLine` and runs until its dialog is up (or the program
    // has ended).
    void start(std::u16string_view commandLine = u"") {
        process = talvik::testing::started(sim.pc().startProcess(kDesktopImagePath, commandLine));
        ASSERT_NE(process, nullptr);
        sim.runUntil([&] { return dialog().valid() || process->ended(); }, seconds(5));
    }

    platform::Hwnd dialog() { return inspector().find(nullptr, u"Talvik Update"); }
    platform::Hwnd control(int id) {
        return inspector().findControl(dialog(), static_cast<std::uint32_t>(id));
    }
    bool visible(int id) {
        const auto state = inspector().state(control(id));
        return state && state->visible;
    }
    std::u16string statusText() { return inspector().text(control(kStatusTextId)); }
    // The language module's text of that id, as the dialog should show it.
    std::u16string text(std::uint32_t id, const platform::ResourceTable& module = kOSStringENU) {
        for (const platform::StringEntry& entry : module.strings) {
            if (entry.id == id) {
                return std::u16string(entry.text);
            }
        }
        return {};
    }
    // The button's left edge in the dialog's client area.
    std::int32_t buttonLeft(int id) {
        const auto button = inspector().state(control(id));
        const auto box = inspector().state(dialog());
        return button && box ? button->rect.left - box->client.left : -1;
    }

    void click(int id) {
        ASSERT_EQ(actions().click(control(id)), sim::ui::ActionResult::Done) << "control " << id;
    }
    // Clicks Install and runs until the status text shows `id` (or the limit passes).
    bool clickInstallUntil(std::uint32_t id, Micros limit = seconds(60)) {
        click(kInstallButtonId);
        return runUntilText(id, limit);
    }
    bool runUntilText(std::uint32_t id, Micros limit = seconds(60)) {
        sim.runUntil([&] { return statusText() == text(id); }, limit);
        return statusText() == text(id);
    }

    std::optional<std::uint32_t> deviceDword(std::u16string_view name) {
        return sim.handheld().registry().getDword(sim::registry::RegistryRoot::kLocalMachine,
                                                  contracts::kFactsKey, name);
    }
    // How many times one program was started on the handheld.
    std::size_t handheldStarts(std::string_view programId) {
        std::size_t count = 0;
        for (const auto& p : sim.handheld().processes()) {
            count += p->program().id == programId ? 1 : 0;
        }
        return count;
    }

    kit::KitSimulation sim;
    std::shared_ptr<sim::machines::Process> process;
};

}  // namespace desktop::testing
