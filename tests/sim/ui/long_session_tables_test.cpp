// A long session's window system: programs started and ended again and again (power cycles,
// the start menu, the scan button), threads that come and go, windows and drawing objects made
// and dropped, all leave the machine's tables as they found them. Class atoms are given again
// once free, and a handle kept after its object went fails with the platform's error even when
// a new object has taken its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::ui {
namespace {

using kernel::seconds;

platform::LResult plainProc(void* context, platform::Hwnd window, std::uint32_t message,
                            platform::WParam wParam, platform::LParam lParam) {
    auto* system = static_cast<platform::System*>(context);
    return system->windows().defWindowProc(window, message, wParam, lParam);
}

// Registers the class every test program's windows are of; its atom, or 0.
std::uint16_t registerChurnClass(platform::System& system) {
    platform::WindowClass cls;
    cls.procedure = &plainProc;
    cls.context = &system;
    cls.className = u"ChurnWindow";
    return system.windows().registerClass(cls);
}

// What one run of the program saw.
struct Turn {
    std::uint16_t atom = 0;
    std::uint32_t error = 0;
};
Turn gTurn;

// A worker that makes a window of its own and ends, leaving it.
std::uint32_t workerWithWindow(void* context) {
    auto* system = static_cast<platform::System*>(context);
    system->windows().createWindowEx(0, u"ChurnWindow", u"worker", platform::kWsPopup, 0, 0, 10,
                                     10, {}, 0, {}, nullptr);
    return 0;
}

// What a long-lived program with short-lived workers left while it still ran.
struct Workers {
    std::size_t windows = 0;
    std::size_t queues = 0;
    std::size_t windowsAtStart = 0;
    std::size_t queuesAtStart = 0;
};
Workers gWorkers;
WindowStation* gStation = nullptr;

std::uint32_t workerProgram(platform::System& system) {
    platform::Kernel& kernel = system.kernel();
    registerChurnClass(system);
    gWorkers.windowsAtStart = gStation->windows().windowCount();
    gWorkers.queuesAtStart = gStation->windows().queueCount();
    for (int i = 0; i < 1000; ++i) {
        const platform::Handle worker = kernel.createThread(&workerWithWindow, &system, nullptr);
        kernel.waitForSingleObject(worker, platform::kInfinite);
        kernel.closeHandle(worker);
    }
    gWorkers.windows = gStation->windows().windowCount();
    gWorkers.queues = gStation->windows().queueCount();
    return 0;
}

// Handles kept after their objects went, tried once new objects have taken their slots: each
// call fails with the platform's error for it.
struct Stale {
    bool windowFound = true;
    std::uint32_t windowError = 0;
    bool brushDeleted = true;
    std::uint32_t brushError = 0;
    bool fontRead = true;
    std::uint32_t fontError = 0;
    bool slotsTaken = false;
};
Stale gStale;

std::uint32_t staleProgram(platform::System& system) {
    platform::Windows& windows = system.windows();
    platform::Gdi& gdi = system.gdi();
    platform::Kernel& kernel = system.kernel();
    registerChurnClass(system);
    const auto makeWindow = [&] {
        return windows.createWindowEx(0, u"ChurnWindow", u"w", platform::kWsPopup, 0, 0, 10, 10,
                                      {}, 0, {}, nullptr);
    };
    const platform::LogFont logFont{};
    const platform::Hwnd oldWindow = makeWindow();
    const platform::Hbrush oldBrush = gdi.createSolidBrush(0);
    const platform::Hfont oldFont = windows.createFontIndirect(logFont);
    windows.destroyWindow(oldWindow);
    gdi.deleteObject(oldBrush);
    windows.deleteFont(oldFont);
    // Made and dropped until each kind has given the old handle's slot again.
    constexpr std::uint32_t kSlot = 0xFFFCu;
    bool windowSlot = false, brushSlot = false, fontSlot = false;
    for (int i = 0; i < 100 && !(windowSlot && brushSlot && fontSlot); ++i) {
        const platform::Hwnd w = makeWindow();
        const platform::Hbrush b = gdi.createSolidBrush(0);
        const platform::Hfont f = windows.createFontIndirect(logFont);
        windowSlot = windowSlot || (w.value & kSlot) == (oldWindow.value & kSlot);
        brushSlot = brushSlot || (b.value & kSlot) == (oldBrush.value & kSlot);
        fontSlot = fontSlot || (f.value & kSlot) == (oldFont.value & kSlot);
        if (!(windowSlot && brushSlot && fontSlot)) {
            windows.destroyWindow(w);
            gdi.deleteObject(b);
            windows.deleteFont(f);
        }
    }
    gStale.slotsTaken = windowSlot && brushSlot && fontSlot;
    kernel.setLastError(0);
    gStale.windowFound = windows.setWindowText(oldWindow, u"stale");
    gStale.windowError = kernel.getLastError();
    kernel.setLastError(0);
    gStale.brushDeleted = gdi.deleteObject(oldBrush);
    gStale.brushError = kernel.getLastError();
    kernel.setLastError(0);
    platform::LogFont read{};
    gStale.fontRead = windows.getFontInfo(oldFont, &read);
    gStale.fontError = kernel.getLastError();
    return 0;
}

// The program a long session starts again and again. It registers its class, makes windows,
// drawing objects, a font, a critical section and an event; every other run tidies up after
// itself, the others leave everything for the end of the process to take away.
std::uint32_t churnProgram(platform::System& system) {
    platform::Windows& windows = system.windows();
    platform::Gdi& gdi = system.gdi();
    platform::Kernel& kernel = system.kernel();
    const bool tidy = system.commandLine()[0] == u't';

    gTurn.atom = registerChurnClass(system);
    gTurn.error = gTurn.atom == 0 ? kernel.getLastError() : 0;
    const platform::Hwnd main = windows.createWindowEx(
        0, u"ChurnWindow", u"main", platform::kWsPopup, 0, 0, 100, 100, {}, 0, {}, nullptr);
    const platform::Hwnd child =
        windows.createWindowEx(0, u"Button", u"OK", platform::kWsChild, 1, 1, 20, 10, main, 7,
                               {}, nullptr);
    platform::LogFont logFont;
    logFont.lfHeight = -12;
    const platform::Hfont font = windows.createFontIndirect(logFont);
    const platform::Hbrush brush = gdi.createSolidBrush(platform::rgb(1, 2, 3));
    const platform::Hdc windowDc = gdi.getDC(main);
    const platform::Hdc memoryDc = gdi.createCompatibleDC(windowDc);
    const platform::Hbitmap bitmap = gdi.createCompatibleBitmap(windowDc, 8, 8);
    platform::CriticalSection section;
    kernel.initializeCriticalSection(section);
    const platform::Handle event = kernel.createEvent(false, false, nullptr);
    const platform::Handle worker = kernel.createThread(&workerWithWindow, &system, nullptr);
    kernel.waitForSingleObject(worker, platform::kInfinite);
    if (tidy) {
        kernel.closeHandle(worker);
        kernel.closeHandle(event);
        kernel.deleteCriticalSection(section);
        gdi.deleteObject(bitmap);
        gdi.deleteDC(memoryDc);
        gdi.releaseDC(main, windowDc);
        gdi.deleteObject(brush);
        windows.deleteFont(font);
        windows.destroyWindow(child);
        windows.destroyWindow(main);
        windows.unregisterClass(u"ChurnWindow", {});
    }
    return 0;
}

class LongSessionTablesTest : public ::testing::Test {
protected:
    LongSessionTablesTest() {
        sim.programs().add({"churn", &churnProgram, false});
        sim.programs().add({"workers", &workerProgram, false});
        sim.programs().add({"stale", &staleProgram, false});
        auto& files = static_cast<fs::MemoryFileSystem&>(handheld().files());
        files.writeFile(u"\\Churn.exe", machines::makeProgramImage("churn"));
        files.writeFile(u"\\Workers.exe", machines::makeProgramImage("workers"));
        files.writeFile(u"\\Stale.exe", machines::makeProgramImage("stale"));
        gStation = &handheld().windows();
    }
    ~LongSessionTablesTest() override { gStation = nullptr; }

    machines::Machine& handheld() { return sim.handheld(); }

    // Runs a program once to its end.
    void runOnce(bool tidy, const char16_t* path = u"\\Churn.exe") {
        auto process =
            talvik::testing::started(handheld().startProcess(path, tidy ? u"t" : u"x"));
        ASSERT_NE(process, nullptr);
        sim.runUntil([&] { return process->ended(); }, seconds(5));
        ASSERT_TRUE(process->ended());
    }

    // What the machine's tables hold: live entries, and the room they keep.
    struct Sizes {
        std::size_t classes, classSlots, atoms, windows, windowSlots, queues, gdiObjects, gdiSlots,
            fonts, fontSlots;
        friend bool operator==(const Sizes&, const Sizes&) = default;
    };
    Sizes sizes() {
        WindowStation& station = handheld().windows();
        return {station.classes().liveCount(),  station.classes().slotCount(),
                station.classes().atomCount(),  station.windows().windowCount(),
                station.windows().windowSlotCount(), station.windows().queueCount(),
                handheld().gdi().objectCount(), handheld().gdi().slotCount(),
                station.fonts().liveCount(),    station.fonts().slotCount()};
    }

    machines::Simulation sim;
};

// Two thousand runs, each registering its class, making windows, drawing objects, a font, a
// worker thread: every one registers its class with the same atom, and the tables end as they
// were after the first. (The class table's own test registers more classes than there are atoms.)
TEST_F(LongSessionTablesTest, ProgramsStartedAndEndedAgainAndAgainLeaveTheTablesFlat) {
    runOnce(false);
    const std::uint16_t firstAtom = gTurn.atom;
    ASSERT_GE(firstAtom, 0xC000u);
    const Sizes after = sizes();
    constexpr int kRuns = 2'000;
    for (int run = 1; run < kRuns; ++run) {
        runOnce(run % 2 == 0);
        ASSERT_EQ(gTurn.atom, firstAtom) << "run " << run << ", error " << gTurn.error;
    }
    EXPECT_EQ(sizes(), after);
    EXPECT_LE(handheld().processes().size(), machines::Machine::kEndedProcessesKept + 1);
}

// A thread's windows and its message queue go when it ends, as on the platform, while its
// program runs on: a program whose workers come and go keeps the station's tables flat.
TEST_F(LongSessionTablesTest, AThreadsWindowsAndQueueGoWhenItEnds) {
    runOnce(false, u"\\Workers.exe");
    EXPECT_EQ(gWorkers.windows, gWorkers.windowsAtStart);
    EXPECT_EQ(gWorkers.queues, gWorkers.queuesAtStart);
}

TEST_F(LongSessionTablesTest, AHandleKeptAfterItsObjectWentFailsEvenOnceItsSlotIsTaken) {
    runOnce(false, u"\\Stale.exe");
    ASSERT_TRUE(gStale.slotsTaken);
    EXPECT_FALSE(gStale.windowFound);
    EXPECT_EQ(gStale.windowError, platform::kErrorInvalidWindowHandle);
    EXPECT_FALSE(gStale.brushDeleted);
    EXPECT_EQ(gStale.brushError, platform::kErrorInvalidHandle);
    EXPECT_FALSE(gStale.fontRead);
    EXPECT_EQ(gStale.fontError, platform::kErrorInvalidHandle);
}

}  // namespace
}  // namespace sim::ui
