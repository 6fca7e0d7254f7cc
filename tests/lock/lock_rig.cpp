/*
 * Puts the lock program on a simulated handheld, runs it in virtual time and reads back what it
 * did. The constructor prepares the image and the registry keys, and a test may then change the
 * handheld before start() launches the program. start() sets the process and the time origin that
 * the run methods and the time readings share, so it has to come before them. The other readings
 * go straight to the simulated registry, device, debug log and windows, and show their state at
 * the moment of the call.
 */
#include "tests/lock/lock_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "contracts/update_status.h"
#include "host/text/c_escapes.h"
#include "host/text/utf.h"
#include "lock/device_hold.h"
#include "lock/lock_program.h"
#include "lock/update_status_value.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/window_inspector.h"
#include "sim/ui/gdi/png_codec.h"
#include "tests/support/started_process.h"

namespace lock::testing {

namespace {

using sim::registry::RegistryRoot;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stay in TimedLine's namespace.
// Quoting makes the line ends visible in a failure message.
void PrintTo(const TimedLine& line, std::ostream* os) {
    *os << line.ms << " ms " << host::text::quoteText(host::text::utf8(line.text));
}

LockRig::LockRig() {
    static_cast<sim::fs::MemoryFileSystem&>(handheld().files())
        .writeFile(kLockPath, sim::machines::makeProgramImage(kLockProgramId));
    // The keyboard's key exists on every handheld; the lock only sets a value in it.
    handheld().registry().createKey(RegistryRoot::kCurrentUser, kKeyboardKey);
    // Only the key is made, without a value, so a test that sets no status starts with status()
    // empty.
    handheld().registry().createKey(RegistryRoot::kLocalMachine, kVeltraKey);
}

void LockRig::start() {
    // Read before the process is created, so that a line written at once counts as 0 ms.
    startMicros_ = sim_.scheduler().now();
    process_ = talvik::testing::started(handheld().startProcess(kLockPath, u""));
    ASSERT_NE(process_, nullptr);
}

void LockRig::runToEnd(std::uint64_t limitMs) {
    sim_.runUntil([&] { return ended(); }, sim::kernel::millis(limitMs));
    // The run can also stop at the limit, so the end is checked again. A fatal failure leaves only
    // this function, and the calling test goes on.
    ASSERT_TRUE(ended()) << "TalvikLock still runs after " << limitMs << " ms";
}

void LockRig::runUntilMs(std::uint64_t ms) {
    // The target counts from the program's start, not from now: after runUntilMs(4000),
    // runUntilMs(10'000) runs 6000 ms more. It must not lie in the past.
    const sim::kernel::Micros target = startMicros_ + sim::kernel::millis(ms);
    sim_.runFor(target - sim_.scheduler().now());
}

std::uint64_t LockRig::nowMs() {
    return (sim_.scheduler().now() - startMicros_) / sim::kernel::kMicrosPerMilli;
}

void LockRig::setStatus(std::uint32_t status) {
    handheld().registry().setDword(RegistryRoot::kLocalMachine, kVeltraKey,
                                   contracts::kDesktopUpdateValue, status);
}

std::optional<std::uint32_t> LockRig::status() {
    return sim_.handheld().registry().getDword(RegistryRoot::kLocalMachine, kVeltraKey,
                                               contracts::kDesktopUpdateValue);
}

// Empty and 0 mean different things: 0 is a value written to the registry, empty means that no
// value is there.
std::optional<std::uint32_t> LockRig::keyboardDisabled() {
    return sim_.handheld().registry().getDword(RegistryRoot::kCurrentUser, kKeyboardKey,
                                               kKeyboardDisabledValue);
}

std::uint32_t LockRig::pwbHold() {
    return sim_.handheld().devices()->pwb.holdValue();
}

std::vector<TimedLine> LockRig::debugLines() {
    std::vector<TimedLine> lines;
    for (const auto& line : sim_.handheld().debugLog().lines()) {
        // The log belongs to the whole handheld, so lines of other processes are dropped. Before
        // start() the result is empty.
        if (process_ != nullptr && line.processId == process_->id()) {
            lines.push_back({(line.time - startMicros_) / sim::kernel::kMicrosPerMilli, line.text});
        }
    }
    return lines;
}

std::vector<std::uint64_t> LockRig::timesOf(const std::u16string& text) {
    std::vector<std::uint64_t> times;
    for (const TimedLine& line : debugLines()) {
        // The whole text has to match, including the closing "\r\n".
        if (line.text == text) {
            times.push_back(line.ms);
        }
    }
    return times;
}

platform::Hwnd LockRig::lockWindow() {
    if (process_ == nullptr) {
        return platform::kNullHwnd;
    }
    sim::ui::WindowInspector inspector(sim_.handheld().windows());
    for (platform::Hwnd window : inspector.topLevelWindows()) {
        const auto state = inspector.state(window);
        if (state && state->processId == process_->id()) {
            return window;
        }
    }
    return platform::kNullHwnd;
}

const sim::ui::gdi::Surface* LockRig::lockSurface() {
    const platform::Hwnd window = lockWindow();
    return window.valid() ? handheld().windows().surfaceOf(window) : nullptr;
}

std::string LockRig::saveScreen(const std::string& name) {
    const std::filesystem::path folder = TALVIK_LOCK_SCREEN_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    const auto* surface = lockSurface();
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The path
    // is therefore returned even when no picture was written.
    EXPECT_NE(surface, nullptr);
    if (surface != nullptr) {
        const auto written = sim::ui::gdi::PngCodec::writeFile(*surface, path);
        EXPECT_TRUE(written) << written.error();
    }
    return path;
}

}  // namespace lock::testing
