// Scanning under seeded chaos schedules: the threads of Codewick, Pressling and the keyboard
// driver interleaved at random platform calls. Whatever the order, a press types its barcode
// once, a no-read types nothing, an exit during a scan ends cleanly, and the scan button is
// given back.
#include <gtest/gtest.h>

#include <string>

#include "tests/codewick/codewick_rig.h"

namespace codewick::scanning {
namespace {

using sim::kernel::millis;
using sim::kernel::seconds;

TEST(ScanChaosTest, EverySeedTypesOnceAndShutsDownCleanly) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        sim::machines::SimulationOptions options;
        options.scheduler.chaos = true;
        options.scheduler.seed = seed;
        testing::CodewickRig rig(options);
        const auto shellBinding = rig.handheld().registry().values(
            sim::registry::RegistryRoot::kLocalMachine, u"Software\\Microsoft\\Shell\\Keys\\40c1");
        rig.startAndSettle();
        ASSERT_TRUE(rig.running());
        const std::string data = "Chaos-42";
        rig.engine().presentBarcode(
            0x03, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        rig.keys().hold(0, millis(100));
        rig.sim.runUntilIdle(seconds(60));
        EXPECT_EQ(rig.typed(), data + "\r");

        rig.engine().removeBarcode();
        rig.keys().hold(0, millis(100));
        rig.sim.runFor(seconds(1));
        rig.exit();
        EXPECT_FALSE(rig.running());
        EXPECT_EQ(rig.typed(), data + "\r");
        EXPECT_FALSE(rig.engine().powered());
        EXPECT_TRUE(rig.sim.scheduler().misuse().empty());
        EXPECT_TRUE(rig.sim.scheduler().crashes().empty());
        EXPECT_EQ(rig.handheld().registry().values(sim::registry::RegistryRoot::kLocalMachine,
                                                   u"Software\\Microsoft\\Shell\\Keys\\40c1"),
                  shellBinding);
    }
}

}  // namespace
}  // namespace codewick::scanning
