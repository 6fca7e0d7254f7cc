// Durations as scenarios write them, and the virtual time the transcript prints.
#include "simulator/scenario/duration.h"

#include <gtest/gtest.h>

namespace simulator {
namespace {

using sim::kernel::Micros;

// Durations come back as whole microseconds, so "1.5s" gives 1'500'000. Digits past the sixth
// decimal of a second are taken while they are zero, as in "2.5000000s", because the value is
// still whole.
TEST(DurationTest, ReadsWholeAndFractionalDurationsInEveryUnit) {
    struct Case {
        const char* text;
        Micros micros;
    };
    const Case cases[] = {
        {"7s", 7'000'000},        {"250ms", 250'000},
        {"1.5s", 1'500'000},      {"20us", 20},
        {"2min", 120'000'000},    {"0s", 0},
        {"1.000001s", 1'000'001}, {"0.25ms", 250},
        {"1.50ms", 1'500},        {"2.5000000s", 2'500'000},
    };
    for (const Case& c : cases) {
        const auto micros = parseDuration(c.text);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(micros.has_value()) << c.text;
        EXPECT_EQ(*micros, c.micros) << c.text;
    }
}

// A fraction of a microsecond is refused, as in "0.5us". "9999999999999min" has a readable number,
// but times 60'000'000 it passes 64 bits.
TEST(DurationTest, RefusesMalformedAndUnrepresentableDurations) {
    const char* const cases[] = {
        "",
        "7",
        "s",
        "7x",
        "7 s",
        "7S",
        "1.s",
        ".5s",
        "1.5.5s",
        "-1s",
        "0.5us",
        "1.0001us",
        "+1s",
        "99999999999999999999s",
        "9999999999999min",
        "1e3ms",
        "ms7",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(parseDuration(text).has_value()) << text;
    }
}

TEST(DurationTest, TimeIsPrintedInSecondsWithThreeDecimals) {
    EXPECT_EQ(formatTime(0), "0.000");
    // The last digits are cut off; rounding would print 7.251.
    EXPECT_EQ(formatTime(7'250'999), "7.250");
    EXPECT_EQ(formatTime(61'005'000), "61.005");
}

}  // namespace
}  // namespace simulator
