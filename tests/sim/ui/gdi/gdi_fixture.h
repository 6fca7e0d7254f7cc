#pragma once
// Runs drawing code as a program on the handheld, with the sample's resources as its own and
// stand-in windows whose surfaces the test reads.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "sim/ui/gdi/font_mapper.h"
#include "sim/ui/gdi/paint_host.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tests/support/started_process.h"

namespace sim::ui::gdi::testing {

// Windows as GDI sees them: a handle and a surface; every font handle is the handheld's
// system font, and the texts drawn are kept by window.
class StandInWindows final : public PaintHost {
public:
    std::optional<DrawTarget> clientTarget(platform::Hwnd window) override {
        auto found = surfaces.find(window.value);
        if (found == surfaces.end()) {
            return std::nullopt;
        }
        return DrawTarget::whole(found->second);
    }
    RealFontPtr realFont(platform::Hfont) override { return fonts.systemFont(); }
    void textDrawn(platform::Hwnd window, const TextRecord& text) override {
        texts[window.value].push_back(text);
    }
    std::map<std::uint32_t, Surface> surfaces;
    std::map<std::uint32_t, std::vector<TextRecord>> texts;
    FontMapper fonts{fontCatalogue(FontSet::Handheld)};
};

inline constexpr platform::Hwnd kWindow{0x1004};
inline constexpr std::int32_t kWindowWidth = 40;
inline constexpr std::int32_t kWindowHeight = 30;

class GdiFixture : public ::testing::Test {
protected:
    using Body = std::function<void(platform::System&)>;

    GdiFixture() {
        sim.programs().add(
            {.id = "painter", .entry = &runBody, .resources = &sample::kSampleResources});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Windows\\Painter.exe", machines::makeProgramImage("painter"));
        sim.handheld().gdi().setPaintHost(&windows);
        freshWindow();
    }
    ~GdiFixture() override { body() = nullptr; }

    void freshWindow() {
        windows.surfaces.insert_or_assign(kWindow.value, Surface(kWindowWidth, kWindowHeight));
    }
    Surface& window() { return windows.surfaces.at(kWindow.value); }

    // Runs `code` as a program to its end and returns the ended process.
    std::shared_ptr<machines::Process> run(Body code) {
        Body held = std::move(code);
        body() = &held;
        auto process =
            talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Painter.exe", u""));
        sim.runUntilIdle(kernel::seconds(5));
        body() = nullptr;
        return process;
    }

    StandInWindows windows;
    machines::Simulation sim;

private:
    static Body*& body() {
        static Body* current = nullptr;
        return current;
    }
    static std::uint32_t runBody(platform::System& system) {
        (*body())(system);
        return 0;
    }
};

}  // namespace sim::ui::gdi::testing
