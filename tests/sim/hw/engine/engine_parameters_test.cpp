/*
 * Covers the engine's parameter store: factory values, single writes, and runs of entries as a
 * parameter write carries them. A number is one byte, or a page byte 0xF0 or 0xF1 followed by a
 * second byte, and one value byte follows it. The store keeps a value as written and judges its
 * range only when asked for the value in effect, so a bad value is no reason to refuse a write,
 * while an unknown number is.
 */
#include "sim/hw/engine/engine_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sim::hw {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(EngineParametersTest, StartFromTheFactoryValues) {
    const EngineParameters parameters;
    struct Case {
        std::uint16_t number;
        std::uint8_t value;
    };
    // An unknown number reads 0 just as some known ones do, so get cannot tell them apart; the
    // result of set can.
    const Case cases[] = {
        {0x00, 1}, {0x0D, 0},   {0x68, 0x0D}, {0x69, 0x00}, {0x6A, 0x0A}, {0x88, 30}, {0x9C, 6},
        {0xEB, 0}, {0xF032, 2}, {0xF19D, 10}, {0xF000, 0},  {0x20, 0},  // unknown: reads 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(parameters.get(c.number), c.value);
    }
}

TEST(EngineParametersTest, TakesARunWholeOrNotAtAll) {
    struct Case {
        const char* name;
        Bytes run;
        bool accepted;
        bool baudSet;
    };
    // The second run splits into 0x88 = 0x32, 0xF14A = 0x02 and 0xF022 = 0x05. baudSet reports
    // that 0x9C was written, even with code 7, which has no effect of its own.
    const Case cases[] = {
        {"empty", {}, true, false},
        {"one-byte and paged entries",
         {0x88, 0x32, 0xF1, 0x4A, 0x02, 0xF0, 0x22, 0x05},
         true,
         false},
        {"with the baud", {0x9C, 0x0B, 0x88, 0x32}, true, true},
        {"values outside their ranges", {0x88, 0x00, 0xEB, 0x08, 0x9C, 0x07}, true, true},
        {"unknown one-byte number", {0x88, 0x32, 0x21, 0x00}, false, false},
        {"unknown page", {0xF2, 0x01, 0x00}, false, false},
        {"unknown paged number", {0xF1, 0x00, 0x00}, false, false},
        {"ends inside a paged entry", {0x88, 0x32, 0xF1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineParameters parameters;
        const RunResult result = parameters.applyRun(c.run);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.baudSet, c.baudSet);
        // Two of the refused runs begin with a good 0x88 = 0x32. Reading 30 here means nothing is
        // stored until the whole run has been found good.
        if (!c.accepted) {
            EXPECT_EQ(parameters.get(0x88), 30);
            EXPECT_EQ(parameters.get(0xF19D), 10);
        }
    }
}

TEST(EngineParametersTest, KeepsWhatARunSets) {
    EngineParameters parameters;
    ASSERT_TRUE(
        parameters.applyRun(Bytes{0x88, 0x32, 0xF1, 0x4A, 0x02, 0xF0, 0x22, 0x05}).accepted);
    EXPECT_EQ(parameters.get(0x88), 0x32);
    EXPECT_EQ(parameters.get(0xF14A), 0x02);
    EXPECT_EQ(parameters.get(0xF022), 0x05);
    parameters.reset();
    EXPECT_EQ(parameters.get(0x88), 30);
    EXPECT_EQ(parameters.get(0xF14A), 0);
}

TEST(EngineParametersTest, SetRefusesOnlyANumberTheEngineDoesNotKnow) {
    EngineParameters parameters;
    EXPECT_TRUE(parameters.set(0x9C, 10));
    EXPECT_TRUE(parameters.set(0xEB, 8));
    EXPECT_FALSE(parameters.set(0x20, 1));
    EXPECT_FALSE(parameters.set(0xF0, 1));  // a page byte, no parameter
    EXPECT_FALSE(parameters.set(0xF200, 1));
    EXPECT_EQ(parameters.get(0x9C), 10);
    EXPECT_EQ(parameters.get(0xEB), 8);
}

// Session time counts in tenths of a second and holds from 5 to 99. The baud codes have a gap: 11
// works, yet 7 falls back to 6, so a check of lowest and highest would not do.
TEST(EngineParametersTest, ActsOnAValueOutsideItsRangeAsOnTheFactoryValue) {
    struct Case {
        std::uint16_t number;
        std::uint8_t kept;
        std::uint8_t inEffect;
    };
    const Case cases[] = {
        {0x88, 5, 5},       {0x88, 99, 99},   {0x88, 4, 30},   {0x88, 100, 30},  // session time
        {0xEB, 7, 7},       {0xEB, 8, 0},                                        // send format
        {0x4E, 1, 1},       {0x4E, 0, 1},     {0x4E, 5, 1},                      // redundancy
        {0xF19D, 10, 10},   {0xF19D, 11, 10}, {0xF19D, 0, 10},                   // illumination
        {0x07, 2, 0},       {0x08, 0, 0},                                        // enables
        {0x69, 0xFF, 0xFF},                                                      // a character
        {0x9C, 11, 11},     {0x9C, 7, 6},                                        // baud codes
    };
    for (const auto& c : cases) {
        // std::hex stays set, so both numbers print in hex; int{} keeps the byte from printing as
        // a character.
        SCOPED_TRACE(testing::Message() << std::hex << c.number << " = " << int{c.kept});
        EngineParameters parameters;
        ASSERT_TRUE(parameters.set(c.number, c.kept));
        EXPECT_EQ(parameters.get(c.number), c.kept);
        EXPECT_EQ(parameters.inEffect(c.number), c.inEffect);
    }
    // With no factory value to fall back on, an unknown number gives 0.
    EXPECT_EQ(EngineParameters{}.inEffect(0x20), 0);
}

}  // namespace
}  // namespace sim::hw
