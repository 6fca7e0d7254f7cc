// Programs reach the button state register by mapping its physical address, uncached; reads
// through the mapping follow the keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physical_memory.h"
#include "sim/hw/keys/button_register.h"
#include "tests/support/program_runner.h"
#include "tests/support/started_process.h"

namespace sim::hw {
namespace {

using kernel::millis;
using platform::kPageNoCache;
using platform::kPageReadOnly;
using platform::kPageReadWrite;

// Runs small programs inside the simulator and checks how a physical mapping of the button
// register behaves. On the handheld, one program samples the mapped word while a timer presses a
// key, another tries a table of addresses, sizes and flags, and a third unmaps pointers in
// different orders. The programs write to locals captured by reference, which the test body checks
// after the run, or make their checks inside the program. The PC test starts a plain function from
// a program image instead, and passes its result through a global.
TEST(ButtonRegisterMappingTest, ReadsThroughTheMappingFollowTheKeys) {
    talvik::testing::ProgramRunner<machines::Simulation> runner;
    KeyboardDriver& keys = *runner.sim.handheld().keys();
    // Key 2 is held from 150 ms to 250 ms; the program reads every 100 ms from 0.
    kernel::CallbackTimer pressAt150([&] { keys.hold(2, millis(100)); });
    runner.sim.scheduler().arm(pressAt150, millis(150));
    std::vector<std::uint32_t> seen;
    bool unmapped = false;
    runner.run([&](platform::System& system) {
        auto& memory = system.physicalMemory();
        volatile std::uint32_t* word =
            memory.mapPhysical(kButtonRegisterAddress, 4, kPageReadWrite | kPageNoCache);
        if (word == nullptr) {
            return 1u;
        }
        for (int i = 0; i < 4; ++i) {
            // The word is volatile, so each pass reads the register afresh and a key change during
            // the sleep shows up.
            const std::uint32_t value = *word;
            seen.push_back(value);
            system.kernel().sleep(100);
        }
        unmapped = memory.unmapPhysical(word);
        return 0u;
    });
    // The reads fall at 0, 100, 200 and 300 ms, and just the one at 200 ms lies within the hold. A
    // failed mapping leaves the list empty, so it fails here too.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{kNoKeyHeld, kNoKeyHeld, 2, kNoKeyHeld}));
    EXPECT_TRUE(unmapped);
}

TEST(ButtonRegisterMappingTest, RefusesWhatNoRegisterAnswersAndCachedMappings) {
    struct Case {
        std::uint32_t address;
        std::uint32_t size;
        std::uint32_t flags;
        bool mapped;
    };
    // A mapping has to start at the register's address and stay within its four bytes: size 1
    // fits, while 0 and 8 do not. An offset of 2 is refused although bytes 2 and 3 belong to the
    // register. The flags need both an access mode and the no-cache bit.
    const Case cases[] = {
        {kButtonRegisterAddress, 4, kPageReadWrite | kPageNoCache, true},
        {kButtonRegisterAddress, 4, kPageReadOnly | kPageNoCache, true},
        {kButtonRegisterAddress, 1, kPageReadWrite | kPageNoCache, true},
        {kButtonRegisterAddress, 0, kPageReadWrite | kPageNoCache, false},
        {kButtonRegisterAddress, 8, kPageReadWrite | kPageNoCache, false},
        {kButtonRegisterAddress + 2, 2, kPageReadWrite | kPageNoCache, false},
        {kButtonRegisterAddress - 4, 8, kPageReadWrite | kPageNoCache, false},
        {0x80000000u, 4, kPageReadWrite | kPageNoCache, false},
        {kButtonRegisterAddress, 4, kPageReadWrite, false},
        {kButtonRegisterAddress, 4, kPageNoCache, false},
    };
    talvik::testing::ProgramRunner<machines::Simulation> runner;
    runner.run([&](platform::System& system) {
        auto& memory = system.physicalMemory();
        for (const Case& c : cases) {
            // A refused row leaves an error code behind, so it is cleared before the next row
            // checks its own.
            system.kernel().setLastError(0);
            volatile std::uint32_t* word = memory.mapPhysical(c.address, c.size, c.flags);
            EXPECT_EQ(word != nullptr, c.mapped) << std::hex << c.address << " " << c.size;
            EXPECT_EQ(system.kernel().getLastError(),
                      c.mapped ? platform::kErrorSuccess : platform::kErrorInvalidParameter);
            if (word != nullptr) {
                EXPECT_TRUE(memory.unmapPhysical(word));
            }
        }
        return 0u;
    });
}

TEST(ButtonRegisterMappingTest, UnmapTakesOnlyLiveMappingsOnce) {
    talvik::testing::ProgramRunner<machines::Simulation> runner;
    runner.run([](platform::System& system) {
        auto& memory = system.physicalMemory();
        const std::uint32_t flags = kPageReadWrite | kPageNoCache;
        // Both mappings cover the same address, yet each call needs its own unmap. The checks hold
        // whether or not the two pointers are equal.
        volatile std::uint32_t* first = memory.mapPhysical(kButtonRegisterAddress, 4, flags);
        volatile std::uint32_t* second = memory.mapPhysical(kButtonRegisterAddress, 4, flags);
        std::uint32_t local = 0;
        EXPECT_FALSE(memory.unmapPhysical(nullptr));
        EXPECT_FALSE(memory.unmapPhysical(&local));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        EXPECT_TRUE(memory.unmapPhysical(first));
        EXPECT_TRUE(memory.unmapPhysical(second));
        // By now both mappings are gone, so the pointer that was accepted above is refused.
        EXPECT_FALSE(memory.unmapPhysical(first));
        return 0u;
    });
}

// Starts as true, so the test passes only if the program really ran and got a null mapping.
bool gPcMapped = true;
std::uint32_t mapOnThePc(platform::System& system) {
    gPcMapped = system.physicalMemory().mapPhysical(kButtonRegisterAddress, 4,
                                                    kPageReadWrite | kPageNoCache) != nullptr;
    return 0;
}

TEST(ButtonRegisterMappingTest, ThePcHasNoRegisterToMap) {
    machines::Simulation sim;
    // The id has to match the one in the program image below, which links the file to this
    // function.
    sim.programs().add({"mapper", &mapOnThePc});
    static_cast<fs::MemoryFileSystem&>(sim.pc().files())
        .writeFile(u"\\Program Files\\Mapper.exe", machines::makeProgramImage("mapper"));
    ASSERT_NE(talvik::testing::started(sim.pc().startProcess(u"\\Program Files\\Mapper.exe", u"")),
              nullptr);
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_FALSE(gPcMapped);
}

}  // namespace
}  // namespace sim::hw
