// The wire trace's bounds: it keeps the newest sends that fit its count and its byte store, each
// with its own bytes intact however the store has gone round, counts every send, and hands each
// send it lets go to its spill, so the spill followed by what it keeps is the whole trace.
#include "sim/hw/serial/serial_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sim::hw {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Sent {
    kernel::Micros time;
    Bytes bytes;
};

// Send `index` of a run: its length from the table, its bytes telling the send apart.
Bytes sendBytes(std::size_t index, std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(index * 7 + i);
    }
    return bytes;
}

std::string linesOf(const std::vector<Sent>& sends) {
    std::string text;
    for (const Sent& sent : sends) {
        SerialTrace::appendLine(text, {sent.time, SerialDirection::HostToDevice, sent.bytes});
    }
    return text;
}

struct Bound {
    std::size_t packets;
    std::size_t bytes;
};

TEST(SerialTraceTest, KeepsTheNewestSendsWholeAndSpillsTheRestInOrder) {
    // Sends of every length up to past the store, in a seeded order, through stores that go
    // round many times and counts that bind before the bytes do.
    for (const Bound bound : {Bound{1000, 64}, Bound{1000, 100}, Bound{5, 4096}, Bound{3, 50}}) {
        SerialTrace trace(bound.packets, bound.bytes);
        std::string spilled;
        trace.setSpill([&](const SerialTracePacket& packet) {
            SerialTrace::appendLine(spilled, packet);
        });
        std::mt19937 random(17);
        std::vector<Sent> sent;
        for (std::size_t i = 0; i < 400; ++i) {
            const std::size_t length = random() % 40;
            sent.push_back({static_cast<kernel::Micros>(i * 1000), sendBytes(i, length)});
            trace.record(sent.back().time, SerialDirection::HostToDevice, sent.back().bytes);
        }
        EXPECT_EQ(spilled + trace.text(), linesOf(sent)) << bound.packets << " " << bound.bytes;
        EXPECT_EQ(trace.total(), sent.size());
        EXPECT_LE(trace.size(), bound.packets);
        std::size_t keptBytes = 0;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            keptBytes += trace.packet(i).bytes.size();
        }
        EXPECT_LE(keptBytes, bound.bytes);
        // The newest send is always kept, and found by its number.
        const auto newest = trace.packetNumbered(sent.size() - 1);
        ASSERT_TRUE(newest.has_value());
        EXPECT_EQ(Bytes(newest->bytes.begin(), newest->bytes.end()), sent.back().bytes);
        EXPECT_FALSE(trace.packetNumbered(trace.dropped() - 1).has_value());
    }
}

TEST(SerialTraceTest, ASendLongerThanTheStoreKeepsItsFirstBytes) {
    SerialTrace trace(100, 8);
    trace.record(0, SerialDirection::HostToDevice, sendBytes(1, 3));
    trace.record(1000, SerialDirection::DeviceToHost, sendBytes(0, 12));
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace.total(), 2u);
    EXPECT_EQ(trace.text(), "1.000 E> 00 01 02 03 04 05 06 07\n");
}

TEST(SerialTraceTest, AClearForgetsEverythingAndNumbersStartAgain) {
    SerialTrace trace(4, 16);
    for (std::size_t i = 0; i < 10; ++i) {
        trace.record(0, SerialDirection::HostToDevice, sendBytes(i, 5));
    }
    trace.clear();
    EXPECT_EQ(trace.total(), 0u);
    EXPECT_EQ(trace.text(), "");
    trace.record(5000, SerialDirection::HostToDevice, Bytes{0x04, 0xE4});
    EXPECT_EQ(SerialTrace::line(*trace.packetNumbered(0)), "5.000 H> 04 E4");
}

TEST(SerialTraceTest, NewBoundsKeepTheNewestSendsThatFit) {
    SerialTrace trace(100, 1000);
    std::string spilled;
    trace.setSpill([&](const SerialTracePacket& packet) { SerialTrace::appendLine(spilled, packet); });
    std::vector<Sent> sent;
    for (std::size_t i = 0; i < 20; ++i) {
        sent.push_back({static_cast<kernel::Micros>(i), sendBytes(i, 10)});
        trace.record(sent.back().time, SerialDirection::HostToDevice, sent.back().bytes);
    }
    trace.setCapacity(8, 35);  // three sends' bytes
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace.total(), 20u);
    for (std::size_t i = 20; i < 30; ++i) {
        sent.push_back({static_cast<kernel::Micros>(i), sendBytes(i, 10)});
        trace.record(sent.back().time, SerialDirection::HostToDevice, sent.back().bytes);
    }
    EXPECT_EQ(spilled + trace.text(), linesOf(sent));
}

}  // namespace
}  // namespace sim::hw
