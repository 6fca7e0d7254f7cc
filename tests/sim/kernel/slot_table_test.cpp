// The slot table under every handle and id of the simulated system: slots are reused, so memory
// stays flat, and an id kept after its entry went names nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "sim/kernel/slot_table.h"

namespace sim::kernel {
namespace {

TEST(SlotTable, ManyInsertsAndErasesKeepTheSlotsAndEveryIdIsNew) {
    SlotTable<int> table({0, 2, 16, 13});
    std::vector<std::uint32_t> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(table.insert(i));
    }
    // Opened and closed over and over beside eight that stay, as an event at every scan.
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 100'000; ++i) {
        const std::uint32_t id = table.insert(i);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(id & 3u, 0u);
        if (i < 8000) {
            EXPECT_TRUE(seen.insert(id).second) << "id 0x" << std::hex << id << " given twice";
        }
        ASSERT_TRUE(table.erase(id));
    }
    EXPECT_EQ(table.size(), 8u);
    EXPECT_LE(table.slotCount(), 9u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(table.find(held[static_cast<std::size_t>(i)]), nullptr);
        EXPECT_EQ(*table.find(held[static_cast<std::size_t>(i)]), i);
    }
}

TEST(SlotTable, AnErasedIdNamesNothingOnceItsSlotHoldsANewEntry) {
    SlotTable<int> table({0, 2, 16, 13});
    const std::uint32_t old = table.insert(1);
    ASSERT_TRUE(table.erase(old));
    const std::uint32_t reused = table.insert(2);
    EXPECT_NE(reused, old);
    EXPECT_EQ(reused & 0x3FFFCu, old & 0x3FFFCu);  // the same slot
    EXPECT_EQ(table.find(old), nullptr);
    EXPECT_FALSE(table.erase(old));
    EXPECT_EQ(*table.find(reused), 2);
    // Ids that were never given, or carry bits no id has, name nothing either.
    for (std::uint32_t bad : {0u, reused | 1u, reused | 2u, reused + 4u, 0xFFFFFFFFu}) {
        EXPECT_EQ(table.find(bad), nullptr) << std::hex << bad;
    }
}

// Freed slots are taken oldest first: with several free, the one just freed waits its turn.
TEST(SlotTable, FreedSlotsAreTakenOldestFirst) {
    SlotTable<int> table({0, 2, 16, 13});
    const std::uint32_t a = table.insert(1);
    const std::uint32_t b = table.insert(2);
    const std::uint32_t c = table.insert(3);
    table.erase(b);
    table.erase(a);
    table.erase(c);
    const auto slot = [](std::uint32_t id) { return id & 0x3FFFCu; };
    EXPECT_EQ(slot(table.insert(4)), slot(b));
    EXPECT_EQ(slot(table.insert(5)), slot(a));
    EXPECT_EQ(slot(table.insert(6)), slot(c));
    EXPECT_EQ(table.slotCount(), 3u);
}

TEST(SlotTable, ATagMarksEveryIdAndAFullTableGivesNone) {
    SlotTable<int> table({0x08000000u, 2, 3, 4});  // seven slots
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 7; ++i) {
        ids.push_back(table.insert(i));
        EXPECT_EQ(ids.back() & 0x3C000000u, 0x08000000u);
    }
    EXPECT_TRUE(table.full());
    EXPECT_EQ(table.insert(7), 0u);
    table.erase(ids[3]);
    EXPECT_FALSE(table.full());
    EXPECT_NE(table.insert(8), 0u);
}

// An entry's destructor may reach its table: it runs once the table is whole again.
TEST(SlotTable, AnEntryIsDestroyedAfterItsSlotIsFree) {
    struct Probe;
    SlotTable<std::shared_ptr<Probe>> table({0, 2, 16, 13});
    struct Probe {
        SlotTable<std::shared_ptr<Probe>>* table;
        std::size_t* sizeSeen;
        ~Probe() { *sizeSeen = table->size(); }
    };
    std::size_t sizeSeen = 99;
    const std::uint32_t id = table.insert(std::shared_ptr<Probe>(new Probe{&table, &sizeSeen}));
    table.erase(id);
    EXPECT_EQ(sizeSeen, 0u);
    table.insert(std::shared_ptr<Probe>(new Probe{&table, &sizeSeen}));
    sizeSeen = 99;
    table.eraseIf([](std::uint32_t, const std::shared_ptr<Probe>&) { return true; });
    EXPECT_EQ(sizeSeen, 0u);
}

}  // namespace
}  // namespace sim::kernel
