// Codewick's run without windows: the start-up thread bringing the engine up step by step, its
// failures, the orderly shut-down, the scan button mapping across a killed run, and the
// handheld's power-on starting Codewick from its image.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codewick/engine/opcodes.h"
#include "codewick/shell/codewick_program.h"
#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "sim/registry/registry_store.h"
#include "tests/codewick/codewick_rig.h"
#include "tests/support/started_process.h"

namespace codewick::shell {
namespace {

using codewick::testing::CodewickRig;
using codewick::testing::kLastUserPath;
using sim::kernel::Micros;
using sim::kernel::millis;
using sim::kernel::seconds;
using sim::registry::RegistryRoot;
using Texts = std::vector<std::u16string>;

constexpr char16_t kRoot[] = u"ControlPanel\\Keybd\\PressRelease";
constexpr char16_t kBackup[] = u"ControlPanel\\Keybd\\RestoreScan";

std::size_t indexOf(const Texts& texts, std::u16string_view text) {
    return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

TEST(CodewickAppTest, StartUpBringsTheEngineUpAndFillsTheBarInThirtyFiveSteps) {
    CodewickRig rig;
    rig.start();
    ASSERT_TRUE(rig.running());
    const auto& calls = rig.box.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"text Powering on barcode module...", "range 0 35",
                                        "step 1", "position 0"}));
    // The warm-up: a step every 200 ms, the box brought forward after each.
    const auto firstStep = std::find(calls.begin(), calls.end(), "stepIt") - calls.begin();
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(calls[firstStep + 2 * i], "stepIt");
        EXPECT_EQ(calls[firstStep + 2 * i + 1], "foreground");
        EXPECT_EQ(rig.box.times[firstStep + 2 * i], rig.box.times[firstStep] + millis(200) * i);
    }
    EXPECT_EQ(calls[firstStep + 60], "text Loading parameters from last user...");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stepIt"), 35);
    EXPECT_EQ(rig.box.position, 35);
    EXPECT_EQ(calls.back(), "close");
    EXPECT_TRUE(rig.messages.texts.empty());

    // The engine runs at 115200 baud with the last user's settings, and key 0 scans.
    EXPECT_EQ(rig.engine().rate(), 115200u);
    EXPECT_EQ(rig.engine().parameter(0x88), 30);  // scanTime
    EXPECT_EQ(rig.engine().parameter(0xEB), 1);   // dataFormat
    EXPECT_EQ(
        rig.handheld().registry().getDword(RegistryRoot::kCurrentUser, kRoot, u"CurrentScanKey"),
        0u);
    EXPECT_EQ(rig.debugTexts().front(), u"Shielded barcode pod found\r\n");
}

TEST(CodewickAppTest, AStartUpThatFailsShowsWhyPowersDownAndLeavesTheMappingAlone) {
    struct Case {
        const char* name;
        std::function<void(CodewickRig&)> setUp;
        Texts messages;
        bool boxHiddenFirst;
    };
    const Case cases[] = {
        {"no pod fitted", [](CodewickRig& r) { r.handheld().podLines()->removePod(); },
         Texts{u"No barcode pod found"}, false},
        {"no LastUser.cfg", [](CodewickRig& r) { r.files().remove(kLastUserPath); },
         Texts{u"ERROR reading file \\Program Files\\Codewick\\LastUser.cfg"}, true},
        {"a LastUser.cfg one byte short",
         [](CodewickRig& r) { r.files().writeFile(kLastUserPath, std::string(117, '\1')); },
         Texts{u"ERROR reading file \\Program Files\\Codewick\\LastUser.cfg"}, true},
        {"an engine that never answers",
         [](CodewickRig& r) { r.engine().faults().neverRaiseCts = true; },
         Texts{u"ERROR communicating with barcode"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodewickRig rig;
        c.setUp(rig);
        const std::string registryBefore = rig.handheld().registry().saveText();
        rig.start();
        rig.sim.runUntilIdle(seconds(60));
        EXPECT_FALSE(rig.running());
        EXPECT_EQ(rig.process->exitCode(), 0u);
        EXPECT_EQ(rig.messages.texts, c.messages);
        const auto hide = std::find(rig.box.calls.begin(), rig.box.calls.end(), "hide");
        EXPECT_EQ(hide != rig.box.calls.end(), c.boxHiddenFirst);
        EXPECT_EQ(rig.box.calls.back(), "close");
        EXPECT_EQ(rig.handheld().registry().saveText(), registryBefore);
        // Powered down when the pod's lines were switched on: line 8 high cuts the engine off.
        EXPECT_EQ(rig.handheld().podLines()->line(8).outputLevel,
                  c.name != std::string("no pod fitted"));
        EXPECT_EQ(indexOf(rig.debugTexts(), u"ScanThread exiting\r\n"), rig.debugTexts().size());
    }
}

TEST(CodewickAppTest, ExitEndsTheScanThreadPowersDownAndGivesTheKeyBack) {
    CodewickRig rig;
    const auto shellBinding = rig.handheld().registry().values(
        RegistryRoot::kLocalMachine, u"Software\\Microsoft\\Shell\\Keys\\40c1");
    rig.startAndSettle();
    rig.handheld().debugLog().clear();
    rig.exit();
    EXPECT_EQ(rig.process->exitCode(), 0u);
    EXPECT_EQ(rig.debugTexts(), (Texts{u"Wedge destroy\r\n", u"ScanThread exiting\r\n"}));
    EXPECT_FALSE(rig.engine().powered());
    auto& registry = rig.handheld().registry();
    EXPECT_EQ(
        registry.values(RegistryRoot::kLocalMachine, u"Software\\Microsoft\\Shell\\Keys\\40c1"),
        shellBinding);
    EXPECT_FALSE(registry.getDword(RegistryRoot::kCurrentUser, kRoot, u"CurrentScanKey"));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::kCurrentUser, kBackup));
}

// The shut-down signals "KillScanThread", which the scan thread sees only between scans; it
// waits for the thread to end before it closes the port and deletes the engine lock.
TEST(CodewickAppTest, AnExitDuringAScanPowersDownOnlyAfterTheScan) {
    CodewickRig rig;
    rig.startAndSettle();
    rig.handheld().debugLog().clear();
    // Nothing in front of the engine: a scan of 3.2 s, two beeps and a picture.
    rig.keys().hold(0, millis(100));
    rig.sim.runFor(seconds(1));
    rig.requestExit();
    rig.sim.runUntil([&] { return !rig.engine().powered(); }, seconds(60));
    const Micros poweredDown = rig.now();
    rig.sim.runUntil([&] { return !rig.running(); }, seconds(60));

    // The scan ran to its end: its picture came down and its AIM_OFF was answered.
    ASSERT_FALSE(rig.scans.records.empty());
    EXPECT_EQ(rig.scans.records.back().kind, testing::FeedbackRecord::Kind::Destroy);
    Micros aimOffAnswered = -1;
    for (std::size_t i = 1; i < rig.wire().size(); ++i) {
        const auto sent = rig.wire().packet(i - 1);
        const auto answer = rig.wire().packet(i);
        if (sent.bytes.size() > 1 && sent.bytes[1] == engine::AIM_OFF &&
            answer.direction == sim::hw::SerialDirection::DeviceToHost &&
            answer.bytes[1] == engine::CMD_ACK) {
            aimOffAnswered = answer.time;
        }
    }
    ASSERT_GT(aimOffAnswered, 0);
    EXPECT_GT(poweredDown, aimOffAnswered + millis(50));
    const Texts debug = rig.debugTexts();
    // The no-read's extra read finds nothing, as it should after a no-read.
    EXPECT_EQ(debug, (Texts{u"Wedge destroy\r\n",
                            u"ERROR in ReadScanner ReadFile - Bytes Read is 0\r\n",
                            u"ERROR in ReadScanner ReadFile - Bytes Read is 0\r\n",
                            u"ERROR: ReadScanner error code 23\r\n",
                            u"ERROR: Scan error code 25\r\n", u"ScanThread exiting\r\n"}));
    EXPECT_TRUE(rig.sim.scheduler().misuse().empty());
    EXPECT_EQ(rig.process->exitCode(), 0u);
}

// Codewick from the factory image: the handheld's own program, not the test's.
class FactoryCodewickTest : public ::testing::Test {
protected:
    void boot() {
        codewick = talvik::testing::started(kit::bootHandheld(sim.handheld()));
        ASSERT_NE(codewick, nullptr);
        sim.runUntilIdle(seconds(30));
    }
    sim::registry::RegistryStore& registry() { return sim.handheld().registry(); }
    sim::fs::MemoryFileSystem& files() {
        return static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files());
    }
    void useScanButton(std::uint8_t key) {
        auto record = files().readFile(kLastUserPath).value();
        record[settings::scanButton] = key;
        files().writeFile(kLastUserPath, record);
    }

    kit::KitSimulation sim;
    std::shared_ptr<sim::machines::Process> codewick;
};

TEST_F(FactoryCodewickTest, PowerOnStartsCodewickAndAPressTypesTheBarcode) {
    boot();
    EXPECT_EQ(codewick->program().id, kCodewickProgramId);
    EXPECT_FALSE(codewick->ended());
    const std::string code = "0123456789012";
    sim.handheld().scanEngine()->presentBarcode(
        0x0B, std::span(reinterpret_cast<const std::uint8_t*>(code.data()), code.size()));
    sim.handheld().keys()->hold(0, millis(200));
    sim.runUntilIdle(seconds(30));
    EXPECT_EQ(sim.handheld().notes()->typedText(), code + "\r");

    EXPECT_TRUE(kit::requestCodewickExit(sim.handheld()));
    sim.runUntilIdle(seconds(30));
    EXPECT_TRUE(codewick->ended());
    EXPECT_FALSE(kit::requestCodewickExit(sim.handheld()));
}

TEST_F(FactoryCodewickTest, AKilledCodewickLeavesTheMappingAndTheNextStartTakesItFromThere) {
    for (const std::uint8_t nextKey : {0, 1}) {
        SCOPED_TRACE(nextKey);
        boot();
        codewick->terminate(sim.scheduler(), 1);
        sim.runUntilIdle(seconds(5));
        ASSERT_TRUE(codewick->ended());
        // The take of key 0 is still in force, with its backup.
        EXPECT_EQ(registry().getDword(RegistryRoot::kCurrentUser, kRoot, u"CurrentScanKey"), 0u);
        EXPECT_TRUE(registry().keyExists(RegistryRoot::kCurrentUser, kBackup));
        const std::string killed = registry().saveText();

        useScanButton(nextKey);
        boot();
        if (nextKey == 0) {
            // Nothing to do: the mapping and the backup stay as they were.
            EXPECT_EQ(registry().saveText(), killed);
        } else {
            // Key 0 is restored from the backup before key 1 is taken.
            EXPECT_EQ(
                registry()
                    .values(RegistryRoot::kLocalMachine, u"Software\\Microsoft\\Shell\\Keys\\40c1")
                    .size(),
                6u);
            EXPECT_EQ(registry().getDword(RegistryRoot::kCurrentUser, kRoot, u"CurrentScanKey"),
                      1u);
        }
        kit::requestCodewickExit(sim.handheld());
        sim.runUntilIdle(seconds(30));
        ASSERT_TRUE(codewick->ended());
        EXPECT_FALSE(registry().keyExists(RegistryRoot::kCurrentUser, kBackup));
        EXPECT_FALSE(registry().getDword(RegistryRoot::kCurrentUser, kRoot, u"CurrentScanKey"));
        for (int key = 0; key < 4; ++key) {
            const std::u16string shell =
                u"Software\\Microsoft\\Shell\\Keys\\40c" + std::u16string(1, u'1' + key);
            EXPECT_EQ(registry().values(RegistryRoot::kLocalMachine, shell).size(), 6u);
        }
        useScanButton(0);
    }
}

}  // namespace
}  // namespace codewick::shell
