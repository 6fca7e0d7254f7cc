// The ring that bounds every log of a session: it keeps the newest records in order, numbers
// and counts every record added, and hands each one it lets go to its spill, so the spill
// followed by the ring is always everything added.
#include "sim/records/record_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace sim::records {
namespace {

std::vector<int> upTo(int count, int from = 0) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), from);
    return values;
}

TEST(RecordRingTest, KeepsTheNewestRecordsInOrderAndCountsThemAll) {
    // Capacities below, at and above the first slots' size, and records past several laps.
    for (const std::size_t capacity : {1u, 3u, 16u, 17u, 40u}) {
        RecordRing<int> ring(capacity);
        for (const int added : {0, 1, 15, 16, 17, 40, 41, 250}) {
            ring.clear();
            for (int i = 0; i < added; ++i) {
                ring.add(i);
            }
            const auto kept = static_cast<int>(std::min<std::size_t>(capacity, added));
            EXPECT_EQ(ring, upTo(kept, added - kept)) << capacity << " " << added;
            EXPECT_EQ(ring.total(), static_cast<std::uint64_t>(added));
            EXPECT_EQ(ring.dropped(), static_cast<std::uint64_t>(added - kept));
            if (kept != 0) {
                EXPECT_EQ(ring.front(), added - kept);
                EXPECT_EQ(ring.back(), added - 1);
            }
        }
    }
}

TEST(RecordRingTest, FindsARecordByItsNumberOnlyWhileItIsKept) {
    RecordRing<std::string> ring(4);
    for (int i = 0; i < 10; ++i) {
        ring.add("r" + std::to_string(i));
    }
    EXPECT_EQ(ring.numbered(5), nullptr) << "dropped";
    ASSERT_NE(ring.numbered(6), nullptr);
    EXPECT_EQ(*ring.numbered(6), "r6");
    EXPECT_EQ(*ring.numbered(9), "r9");
    EXPECT_EQ(ring.numbered(10), nullptr) << "not added yet";
    ring.clear();
    ring.add("again");
    EXPECT_EQ(*ring.numbered(0), "again") << "numbers start again at a clear";
}

TEST(RecordRingTest, TheSpillThenTheRingIsEverythingAdded) {
    for (const std::size_t capacity : {1u, 5u, 16u, 33u}) {
        RecordRing<int> ring(capacity);
        std::vector<int> spilled;
        ring.setSpill([&](const int& record) { spilled.push_back(record); });
        for (int i = 0; i < 200; ++i) {
            ring.add(i);
        }
        std::vector<int> whole = spilled;
        whole.insert(whole.end(), ring.begin(), ring.end());
        EXPECT_EQ(whole, upTo(200)) << "capacity " << capacity;
    }
}

TEST(RecordRingTest, ANewCapacityKeepsTheNewestAndSpillsTheRest) {
    RecordRing<int> ring(10);
    std::vector<int> spilled;
    ring.setSpill([&](const int& record) { spilled.push_back(record); });
    for (int i = 0; i < 25; ++i) {
        ring.add(i);
    }
    ring.setCapacity(4);
    EXPECT_EQ(ring, upTo(4, 21));
    EXPECT_EQ(spilled, upTo(21));
    EXPECT_EQ(ring.total(), 25u);
    ring.setCapacity(100);
    for (int i = 25; i < 60; ++i) {
        ring.add(i);
    }
    EXPECT_EQ(ring, upTo(39, 21)) << "room for all of them now";
    EXPECT_EQ(spilled, upTo(21)) << "the spill stays with the ring";
}

TEST(RecordRingTest, ItsIteratorsWalkTheKeptRecordsAcrossTheWrap) {
    RecordRing<int> ring(16);
    for (int i = 0; i < 23; ++i) {  // the oldest kept sits in the middle of the slots
        ring.add(i);
    }
    EXPECT_EQ(ring.end() - ring.begin(), 16);
    EXPECT_EQ(*(ring.begin() + 10), 17);
    EXPECT_EQ(ring.begin()[15], 22);
    const std::vector<int> backwards(std::make_reverse_iterator(ring.end()),
                                     std::make_reverse_iterator(ring.begin()));
    std::vector<int> expected = upTo(16, 7);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backwards, expected);
}

}  // namespace
}  // namespace sim::records
