// The kit's handheld switched off and on as a person does with its power button: Codewick ends
// without its shut-down, the engine in the pod loses its power with the handheld and forgets
// what Codewick sent it, and the boot that follows brings everything up as the first one did.
#include <gtest/gtest.h>

#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/machines/process.h"

namespace kit {
namespace {

using sim::kernel::Micros;
using sim::kernel::seconds;

// Boots the handheld and runs until Codewick is up and quiet: how long that took.
Micros bootHandheldToIdle(KitSimulation& kit) {
    const Micros from = kit.scheduler().now();
    EXPECT_TRUE(bootHandheld(kit.handheld()));
    kit.runUntilIdle(seconds(60));
    return kit.scheduler().now() - from;
}

TEST(HandheldPowerTest, TheEngineLosesItsPowerWithTheHandheldAndTheNextBootIsLikeTheFirst) {
    KitSimulation kit;
    sim::machines::Machine& handheld = kit.handheld();
    sim::hw::ScanEngine& engine = *handheld.scanEngine();
    const Micros firstBoot = bootHandheldToIdle(kit);
    ASSERT_EQ(handheld.running(kCodewick.programId).size(), 1u);
    ASSERT_EQ(engine.rate(), 115200u);
    const auto codewick = handheld.running(kCodewick.programId)[0];

    handheld.powerOff();
    EXPECT_TRUE(codewick->ended());
    EXPECT_FALSE(engine.powered());
    kit.runFor(seconds(10));

    handheld.powerOn();
    // Fed again, the engine is as at its first power-on.
    EXPECT_TRUE(engine.powered());
    EXPECT_EQ(engine.rate(), 9600u);
    EXPECT_EQ(bootHandheldToIdle(kit), firstBoot);
    EXPECT_EQ(engine.rate(), 115200u);

    // And it scans.
    ASSERT_TRUE(engine.presentBarcode(0x03, std::span<const std::uint8_t>(
                                                reinterpret_cast<const std::uint8_t*>("AGAIN"), 5)));
    handheld.keys()->hold(0, sim::kernel::millis(100));
    kit.runUntilIdle(seconds(30));
    EXPECT_EQ(handheld.notes()->typedText(), "AGAIN\r");
}

TEST(HandheldPowerTest, RebootEndsCodewickWithoutItsShutDownAndStartsItAgain) {
    KitSimulation kit;
    sim::machines::Machine& handheld = kit.handheld();
    bootHandheldToIdle(kit);
    const auto first = handheld.running(kCodewick.programId)[0];
    const auto rebooted = rebootHandheld(handheld);
    ASSERT_TRUE(rebooted);
    const auto& second = *rebooted;
    EXPECT_TRUE(first->ended());
    EXPECT_EQ(first->exitCode(), sim::machines::Machine::kPowerCutExitCode);
    EXPECT_NE(second->id(), first->id());
    kit.runUntilIdle(seconds(60));
    EXPECT_FALSE(second->ended());
}

}  // namespace
}  // namespace kit
