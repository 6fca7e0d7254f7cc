#pragma once
// Runs drawing code as a program on the handheld, with the sample's resources as its own and
// stand-in windows whose surfaces the test reads.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/gdi.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "sim/ui/gdi/surface_source.h"
#include "tests/sim/ui/sample/sample_resources.h"

namespace sim::ui::gdi::testing {

// Windows as GDI sees them: a handle and a surface.
class StandInWindows final : public SurfaceSource {
public:
    Surface* surfaceOf(platform::Hwnd window) override {
        auto found = surfaces.find(window.value);
        return found != surfaces.end() ? &found->second : nullptr;
    }
    std::map<std::uint32_t, Surface> surfaces;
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
        sim.handheld().gdi().setSurfaceSource(&windows);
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
        auto process = sim.handheld().startProcess(u"\\Windows\\Painter.exe", u"", nullptr);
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
