// The five streams of a full apply: their sizes, their exact bytes for a known record, every
// engine byte sent once, and the Trioptic rule.
#include <gtest/gtest.h>

#include <array>

#include "codewick/settings/settings_streams.h"

namespace codewick::settings {
namespace {

SettingsRecord knownRecord() {
    SettingsRecord record;
    for (std::size_t i = 0; i < kSettingsRecordSize; ++i) {
        record.bytes[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    return record;
}

TEST(SettingsStreams, StreamsHaveTheirSizes) {
    const std::size_t expected[kStreamCount] = {46, 46, 51, 63, 54};
    const SettingsRecord record = knownRecord();
    for (std::size_t s = 0; s < kStreamCount; ++s) {
        StreamBuffer buffer;
        EXPECT_EQ(fillStream(s, record, buffer), expected[s]) << "stream " << s + 1;
    }
}

TEST(SettingsStreams, EveryEngineByteGoesOutExactlyOnceAndNoWedgeByte) {
    std::array<int, kSettingsRecordSize> sent{};
    for (std::size_t s = 0; s < kStreamCount; ++s) {
        for (Field field : streamFields(s)) {
            ++sent[field];
        }
    }
    for (std::size_t i = 0; i < kSettingsRecordSize; ++i) {
        EXPECT_EQ(sent[i], isEngineField(i) ? 1 : 0) << kFields[i].name;
    }
}

TEST(SettingsStreams, EntriesCarryParameterNumbersAndValues) {
    const SettingsRecord record = knownRecord();
    StreamBuffer buffer;
    fillStream(0, record, buffer);
    // Stream 1 opens with scanTime (0x88, record byte 0x44) and consecutiveReadLevel (0x4E).
    EXPECT_EQ(buffer[0], 0x88);
    EXPECT_EQ(buffer[1], 0x80 + 0x44);
    EXPECT_EQ(buffer[2], 0x4E);
    EXPECT_EQ(buffer[3], 0x80 + 0x35);
    // The rest of the 128-byte buffer is cleared.
    EXPECT_EQ(buffer[46], 0);

    fillStream(2, record, buffer);
    // Entry 11 of stream 3 is the first extended one: F0 52 and gs1DataBar1's byte.
    const std::size_t entry11 = 10 * 2;
    EXPECT_EQ(buffer[entry11], 0xF0);
    EXPECT_EQ(buffer[entry11 + 1], 0x52);
    EXPECT_EQ(buffer[entry11 + 2], 0x80 + 0x53);

    fillStream(4, record, buffer);
    // Stream 5 ends with illuminationBrightness: F1 9D value.
    EXPECT_EQ(buffer[51], 0xF1);
    EXPECT_EQ(buffer[52], 0x9D);
    EXPECT_EQ(buffer[53], 0x80 + 0x6F);
}

TEST(SettingsStreams, TriopticGoesOutOffWhileCode39IsOn) {
    struct Case {
        std::uint8_t code39Value;
        std::uint8_t triopticValue;
        std::uint8_t sent;
    };
    const Case cases[] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SettingsRecord record;
        record[code39] = c.code39Value;
        record[triopticCode39] = c.triopticValue;
        StreamBuffer buffer;
        fillStream(0, record, buffer);
        // Entry 10 of stream 1: parameter 0x0D.
        EXPECT_EQ(buffer[18], 0x0D);
        EXPECT_EQ(buffer[19], c.sent) << int(c.code39Value) << "/" << int(c.triopticValue);
        EXPECT_EQ(record[triopticCode39], c.triopticValue) << "the record keeps its byte";
    }
}

}  // namespace
}  // namespace codewick::settings
