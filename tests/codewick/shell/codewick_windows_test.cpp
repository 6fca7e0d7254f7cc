// Codewick with its windows on the virtual handheld, used through the operator as a person
// would: the power-on box, the start-up failures, a second start, "StartMinimized", the main
// window across a rotation, X, "Power Down Barcode\nand Exit", and the good-read picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codewick/settings/settings_fields.h"
#include "codewick/shell/codewick_program.h"
#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "platform/shell.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/serial/serial_line.h"
#include "sim/machines/process.h"
#include "sim/registry/registry_store.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/driver/screen_image.h"
#include "tests/support/started_process.h"

namespace codewick::shell {
namespace {

using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;
using sim::registry::RegistryRoot;

constexpr char16_t kLastUserPath[] = u"\\Program Files\\Codewick\\LastUser.cfg";
constexpr std::uint32_t kControls[] = {1057, 1058, 1053, 1054, 1051, 1052, 1056, 1055};

class CodewickWindowsTest : public ::testing::Test {
public:
    ~CodewickWindowsTest() override { sim.scheduler().killAll(); }

    sim::machines::Machine& handheld() { return sim.handheld(); }
    sim::fs::MemoryFileSystem& files() {
        return static_cast<sim::fs::MemoryFileSystem&>(handheld().files());
    }
    Micros now() { return sim.scheduler().now(); }
    void setSetting(settings::Field field, std::uint8_t value) {
        auto record = files().readFile(kLastUserPath).value();
        record[field] = value;
        files().writeFile(kLastUserPath, record);
    }
    std::shared_ptr<sim::machines::Process> start() {
        return talvik::testing::started(handheld().startProcess(kCodewickImagePath, u""));
    }
    // Starts Codewick and runs until its main window is on screen.
    void startAndShow() {
        codewick = start();
        ASSERT_NE(codewick, nullptr);
        sim.runUntil([&] { return mainWindow().valid(); }, seconds(30));
        sim.runUntilIdle(seconds(30));
        ASSERT_TRUE(mainWindow().valid());
    }
    // The main window, on screen or minimised.
    platform::Hwnd mainWindow() {
        for (const platform::Hwnd window : op.windows()) {
            if (op.inspector().findControl(window, 1051).valid()) {
                return window;
            }
        }
        return {};
    }
    // The power-on box, shown or hidden; null once it has closed.
    platform::Hwnd powerOnBox() {
        for (const platform::Hwnd window : op.inspector().topLevelWindows()) {
            if (op.inspector().findControl(window, 1003).valid()) {
                return window;
            }
        }
        return {};
    }
    // The pixels of the screen within `area` (screen coordinates) not of the window's white.
    int inkIn(const platform::Rect& area) {
        const sim::ui::gdi::Surface screen = sim::ui::ScreenImage(handheld().windows()).compose();
        int ink = 0;
        for (int y = std::max(0, area.top); y < std::min(screen.height(), area.bottom); ++y) {
            for (int x = std::max(0, area.left); x < std::min(screen.width(), area.right); ++x) {
                ink += screen.pixel(x, y) != 0xFFFFFF ? 1 : 0;
            }
        }
        return ink;
    }
    std::vector<std::u16string> debugTexts() { return handheld().debugLog().texts(); }
    // Presses the scan button (key 0) with a barcode in front of the engine.
    void scan(const std::string& code) {
        handheld().scanEngine()->presentBarcode(
            0x0B, std::span(reinterpret_cast<const std::uint8_t*>(code.data()), code.size()));
        handheld().keys()->hold(0, millis(200));
    }

    kit::KitSimulation sim;
    sim::ui::Operator op{sim.handheld()};
    std::shared_ptr<sim::machines::Process> codewick;
};

TEST_F(CodewickWindowsTest, ThePowerOnBoxCountsThirtyFiveStepsWhileTheEngineComesUp) {
    codewick = start();
    sim.runUntil([&] { return op.control(1003).has_value(); }, seconds(1));
    const auto bar = op.control(1003);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(op.text(1004), u"Powering on barcode module...");
    // Centred on the screen.
    const platform::Rect box = op.window(bar->parent)->rect;
    EXPECT_EQ(box.left, (480 - box.width()) / 2);
    EXPECT_EQ(box.top, (640 - box.height()) / 2);

    // Each step of the warm-up 200 ms after the one before; then the five streams.
    std::vector<Micros> stepTimes;
    std::vector<std::u16string> textAtStep;
    int position = 0;
    while (op.control(1003).has_value() && position < 35) {
        sim.runUntil(
            [&] { return !op.control(1003).has_value() || op.control(1003)->control.position != position; },
            seconds(20));
        if (!op.control(1003).has_value()) {
            break;
        }
        position = op.control(1003)->control.position;
        EXPECT_EQ(op.control(1003)->control.rangeMin, 0);
        EXPECT_EQ(op.control(1003)->control.rangeMax, 35);
        stepTimes.push_back(now());
        textAtStep.push_back(op.text(1004));
    }
    ASSERT_EQ(position, 35);
    ASSERT_EQ(stepTimes.size(), 35u);
    for (std::size_t i = 1; i < 30; ++i) {
        EXPECT_EQ(stepTimes[i] - stepTimes[i - 1], millis(200)) << i;
    }
    EXPECT_EQ(textAtStep[29], u"Powering on barcode module...");
    EXPECT_EQ(textAtStep[30], u"Loading parameters from last user...");

    sim.runUntilIdle(seconds(30));
    EXPECT_FALSE(op.control(1003).has_value());
    EXPECT_EQ(op.text(1053), u"Codewick");
    EXPECT_EQ(op.text(1054), u"version 2.5.5");
    EXPECT_EQ(op.text(1052), u"Power Down Barcode\nand Exit");
    EXPECT_EQ(op.text(1056), u"Firmware Version:");
    EXPECT_FALSE(op.text(1055).empty());
    EXPECT_EQ(op.foreground(), mainWindow());
    const auto heading = op.font(1053);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->height, -27);
    EXPECT_EQ(heading->weight, 650);
    EXPECT_EQ(op.font(1051)->height, -23);
    EXPECT_EQ(op.font(1055)->weight, 300);
    EXPECT_TRUE(op.window(mainWindow())->visible);
    EXPECT_FALSE(op.window(mainWindow())->minimised);
    EXPECT_EQ(op.window(mainWindow())->titleButton, sim::ui::TitleButton::Cancel);
}

// One machine per case: a removed pod cannot come back.
TEST(CodewickWindowsFailureTest, AFailedStartUpShowsWhyAndNoMainWindow) {
    struct Case {
        const char* name;
        void (*setUp)(CodewickWindowsTest&);
        std::u16string message;
        bool boxHidden;
    };
    const Case cases[] = {
        {"no pod", [](CodewickWindowsTest& t) { t.handheld().podLines()->removePod(); },
         u"No barcode pod found", false},
        {"no LastUser.cfg", [](CodewickWindowsTest& t) { t.files().remove(kLastUserPath); },
         u"ERROR reading file \\Program Files\\Codewick\\LastUser.cfg", true},
        // These fail at once, before the box's modal loop first goes idle.
        {"no COM port",
         [](CodewickWindowsTest& t) {
             t.handheld().serialPort()->faults().failAlways(sim::hw::SerialCall::Open,
                                                            platform::kErrorFileNotFound);
         },
         u"ERROR: could not open COM port to barcode pod", true},
        {"a COM port that cannot be set",
         [](CodewickWindowsTest& t) {
             t.handheld().serialPort()->faults().failAlways(sim::hw::SerialCall::SetCommState,
                                                            platform::kErrorGenFailure);
         },
         u"ERROR configuring COM Port.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Rig : CodewickWindowsTest {
            void TestBody() override {}
        } t;
        c.setUp(t);
        t.codewick = t.start();
        t.sim.runUntil([&] { return t.op.openMessageBox() != nullptr; }, seconds(30));
        const sim::ui::MessageBoxRecord* box = t.op.openMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, c.message);
        EXPECT_EQ(box->caption, u"");
        EXPECT_EQ(box->type, platform::kMbOk | platform::kMbSetForeground);
        EXPECT_FALSE(box->owner.valid());
        // The start-up hides the power-on box before its own messages, and it stays so while
        // the message waits for its answer.
        for (int look = 0; look < 2; ++look) {
            SCOPED_TRACE(look == 0 ? "as the message comes up" : "while it waits");
            const auto powerOnBox = t.op.window(t.powerOnBox());
            ASSERT_TRUE(powerOnBox.has_value());
            EXPECT_EQ(powerOnBox->visible, !c.boxHidden);
            t.sim.runFor(seconds(1));
            ASSERT_EQ(t.op.openMessageBox(), box);
        }
        ASSERT_TRUE(t.op.answer("ok"));
        t.sim.runUntilIdle(seconds(30));
        EXPECT_TRUE(t.codewick->ended());
        EXPECT_EQ(t.codewick->exitCode(), 0u);
        EXPECT_FALSE(t.op.control(1051).has_value());
        EXPECT_FALSE(t.handheld().registry().getDword(RegistryRoot::kCurrentUser,
                                                      u"ControlPanel\\Keybd\\PressRelease",
                                                      u"CurrentScanKey"));
    }
}

// An engine that stops waking: the one message, then the program ends within a second of its
// answer, whether the wake fails at start-up, for a scan or for a setting change. Nothing more
// goes to the engine once the wake has failed.
TEST(CodewickWindowsNeverWakeTest, OneMessageThenTheProgramEndsWithinASecond) {
    constexpr char16_t kNotResponding[] =
        u"The Barcode module is not responding.  Please reboot and try again.  If this "
        u"continues, call your service center.";
    struct Case {
        const char* name;
        bool atStartUp;
        // What the user does once the engine is asleep; null for nothing.
        void (*act)(CodewickWindowsTest&);
    };
    const Case cases[] = {
        {"at start-up", true, nullptr},
        {"during a scan", false, [](CodewickWindowsTest& t) { t.scan("0123456789012"); }},
        {"during a setting change",
         false,
         [](CodewickWindowsTest& t) {
             ASSERT_TRUE(t.op.click(1051));
             t.sim.runUntil([&] { return t.op.control(1101).has_value(); }, seconds(5));
             ASSERT_TRUE(t.op.tab(1101, 4));
             t.sim.runFor(millis(100));
             ASSERT_TRUE(t.op.click(1613));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Rig : CodewickWindowsTest {
            void TestBody() override {}
        } t;
        sim::hw::ScanEngine& engine = *t.handheld().scanEngine();
        // The engine falls asleep during the warm-up, before the first send of the start-up.
        if (c.atStartUp) {
            engine.faults().neverWake = true;
            t.codewick = t.start();
        } else {
            t.startAndShow();
            engine.faults().neverWake = true;
            // Long enough without traffic for the engine to fall asleep.
            t.sim.runFor(engine.options().idleTime + millis(500));
            ASSERT_TRUE(engine.asleep());
            c.act(t);
        }
        const std::size_t sends = t.handheld().serialLine()->trace().size();
        t.sim.runUntil([&] { return t.op.openMessageBox() != nullptr; }, seconds(60));
        ASSERT_NE(t.op.openMessageBox(), nullptr);
        EXPECT_EQ(t.op.openMessageBox()->text, kNotResponding);
        ASSERT_TRUE(t.op.answer("ok"));
        const Micros answered = t.now();
        t.sim.runUntil([&] { return t.codewick->ended(); }, seconds(600));
        ASSERT_TRUE(t.codewick->ended());
        EXPECT_LT(t.now() - answered, seconds(1));
        EXPECT_EQ(t.op.inspector().messageBoxes().size(), 1u);
        EXPECT_EQ(t.handheld().serialLine()->trace().size(), sends);
        const auto debug = t.debugTexts();
        EXPECT_EQ(std::find(debug.begin(), debug.end(), u"ERROR: ScanThread did not end\r\n"),
                  debug.end());
    }
}

TEST_F(CodewickWindowsTest, WithLastUserCfgDeletedTheMessageNamesItsPath) {
    files().remove(kLastUserPath);
    codewick = start();
    sim.runUntil([&] { return op.openMessageBox() != nullptr; }, seconds(30));
    ASSERT_NE(op.openMessageBox(), nullptr);
    EXPECT_EQ(op.openMessageBox()->text,
              u"ERROR reading file \\Program Files\\Codewick\\LastUser.cfg");
    ASSERT_TRUE(op.answer("ok"));
    sim.runUntilIdle(seconds(30));
    EXPECT_TRUE(codewick->ended());
    EXPECT_FALSE(op.control(1051).has_value());
}

TEST_F(CodewickWindowsTest, ASecondStartBringsTheFirstToTheFrontAndEndsWithZero) {
    startAndShow();
    const std::size_t packets = handheld().serialLine()->trace().size();
    const auto second = start();
    ASSERT_NE(second, nullptr);
    sim.runUntilIdle(seconds(30));
    EXPECT_TRUE(second->ended());
    EXPECT_EQ(second->exitCode(), 0u);
    EXPECT_FALSE(codewick->ended());
    EXPECT_EQ(op.foreground(), mainWindow());
    EXPECT_EQ(handheld().serialLine()->trace().size(), packets);
}

TEST_F(CodewickWindowsTest, StartMinimizedDecidesHowTheMainWindowStarts) {
    struct Case {
        std::optional<std::uint32_t> value;
        bool minimised;
    };
    const Case cases[] = {{std::nullopt, false}, {0u, false}, {1u, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or(99));
        if (c.value) {
            handheld().registry().setDword(RegistryRoot::kLocalMachine,
                                           u"Software\\Veltra\\Codewick", u"StartMinimized",
                                           *c.value);
        }
        startAndShow();
        EXPECT_EQ(op.window(mainWindow())->minimised, c.minimised);
        // Scanning works either way.
        scan("4006381333931");
        sim.runUntilIdle(seconds(30));
        EXPECT_NE(handheld().notes()->typedText().find("4006381333931"), std::string::npos);
        ASSERT_TRUE(kit::requestCodewickExit(handheld()));
        sim.runUntilIdle(seconds(30));
        ASSERT_TRUE(codewick->ended());
    }
}

TEST_F(CodewickWindowsTest, LandscapeSetsTheButtonsSideBySideAndPortraitRestoresTheTemplate) {
    startAndShow();
    const platform::Rect window = op.window(mainWindow())->rect;
    std::vector<platform::Rect> portrait;
    for (const std::uint32_t id : kControls) {
        portrait.push_back(op.rect(id));
    }
    // Within the window from top to bottom (the border of the window's frame is the shell's
    // matter, not the layout's).
    const auto within = [](const platform::Rect& inner, const platform::Rect& outer) {
        return inner.top >= outer.top && inner.bottom <= outer.bottom;
    };
    ASSERT_TRUE(op.rotate(platform::kDmdo90));
    sim.runUntilIdle(seconds(5));
    EXPECT_EQ(op.rect(1051).top, op.rect(1052).top);
    EXPECT_LT(op.rect(1051).right, op.rect(1052).left);
    EXPECT_EQ(op.rect(1051).width(), portrait[4].width());
    // The window fills the landscape screen as it filled the portrait one.
    EXPECT_EQ(op.window(mainWindow())->rect, (platform::Rect{window.left, window.top, 640, 480}));
    // The firmware line, which the turn left below the window until the layout moved it up, is
    // drawn where it now stands.
    for (const std::uint32_t id : {1056u, 1055u}) {
        SCOPED_TRACE(id);
        EXPECT_GT(inkIn(op.rect(id)), 50);
    }

    // Back in portrait: the window fills the portrait screen again and every control stands
    // where the template put it, inside the window.
    ASSERT_TRUE(op.rotate(platform::kDmdo0));
    sim.runUntilIdle(seconds(5));
    EXPECT_EQ(op.window(mainWindow())->rect, window);
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        SCOPED_TRACE(kControls[i]);
        EXPECT_EQ(op.rect(kControls[i]), portrait[i]);
        EXPECT_TRUE(within(op.rect(kControls[i]), window));
    }
    EXPECT_TRUE(within(window, platform::Rect{0, 0, 480, 640}));
}

TEST_F(CodewickWindowsTest, XOnlyMinimisesAndScanningGoesOn) {
    startAndShow();
    ASSERT_TRUE(op.done());
    sim.runUntilIdle(seconds(5));
    EXPECT_FALSE(codewick->ended());
    EXPECT_TRUE(op.window(mainWindow())->minimised);
    scan("0123456789012");
    sim.runUntilIdle(seconds(30));
    EXPECT_EQ(handheld().notes()->typedText(), "0123456789012\r");
}

TEST_F(CodewickWindowsTest, PowerDownAndExitEndsEverythingAndRestoresTheKeyBinding) {
    // What each of the four keys starts, as the shell reads it.
    const auto shellKeys = [&] {
        std::vector<std::u16string> programs;
        for (const char16_t* key : {u"40c1", u"40c2", u"40c3", u"40c4"}) {
            programs.push_back(handheld().registry().getString(
                RegistryRoot::kLocalMachine,
                u"Software\\Microsoft\\Shell\\Keys\\" + std::u16string(key), u"default")
                .value_or(u"?"));
        }
        return programs;
    };
    const auto before = shellKeys();
    startAndShow();
    EXPECT_NE(shellKeys(), before);
    ASSERT_TRUE(op.click(1052));
    sim.runUntilIdle(seconds(30));
    EXPECT_TRUE(codewick->ended());
    EXPECT_EQ(codewick->exitCode(), 0u);
    EXPECT_FALSE(op.findWindow(u"CODEWICK", u"Codewick").valid());
    EXPECT_FALSE(mainWindow().valid());
    EXPECT_EQ(shellKeys(), before);
    EXPECT_FALSE(handheld().registry().keyExists(RegistryRoot::kCurrentUser,
                                                 u"ControlPanel\\Keybd\\RestoreScan"));
    const auto debug = debugTexts();
    EXPECT_NE(std::find(debug.begin(), debug.end(), u"Wedge destroy\r\n"), debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), u"Main Dlg Destroy\r\n"), debug.end());
}

TEST_F(CodewickWindowsTest, AGoodReadShowsItsPictureCentredAndTopmostForOneAndAHalfSeconds) {
    setSetting(settings::visualOnGoodRead, 1);
    startAndShow();
    const auto pictureUp = [&]() -> platform::Hwnd {
        for (const platform::Hwnd window : op.windows()) {
            const auto state = op.window(window);
            if (state && state->visible && state->rect.width() == 211 &&
                state->rect.height() == 83) {
                return window;
            }
        }
        return {};
    };
    scan("0123456789012");
    sim.runUntil([&] { return pictureUp().valid(); }, seconds(10));
    const platform::Hwnd picture = pictureUp();
    ASSERT_TRUE(picture.valid());
    const Micros shown = now();
    const auto state = op.window(picture);
    EXPECT_EQ(state->rect, (platform::Rect{134, 278, 345, 361}));
    EXPECT_TRUE(state->topmost);
    EXPECT_EQ(handheld().notes()->typedText(), "0123456789012\r");
    const std::filesystem::path png = std::filesystem::path(TALVIK_TEST_OUTPUT_DIR) / "good_read.png";
    EXPECT_TRUE(op.saveScreen(png.string()));
    sim.runUntil([&] { return !pictureUp().valid(); }, seconds(10));
    EXPECT_EQ(now() - shown, millis(1500));
    // The next scan types into the same application.
    sim.runUntilIdle(seconds(30));
    scan("4006381333931");
    sim.runUntilIdle(seconds(30));
    EXPECT_EQ(handheld().notes()->typedText(), "0123456789012\r4006381333931\r");
}

}  // namespace
}  // namespace codewick::shell
