/*
 * Exercises PodLines directly, without the simulation or a handheld process. A line counts as
 * driven high when its latch is set and its direction is output; drivenHigh and the observer both
 * follow that combination, whichever of the two changed last. Setters take a value and a mask,
 * while pull and suspend take a single line and a mode. Each test builds its own object, so
 * latches, directions, modes and the log start out clear.
 */
#include "sim/hw/devices/pod_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sim::hw {
namespace {

using Lines = std::vector<std::string>;

constexpr std::uint32_t bit(int line) {
    return 1u << line;
}

TEST(PodLinesTest, IdentificationReadByPod) {
    struct Case {
        const char* name;
        bool fitted;
        std::uint8_t identification;
        std::uint32_t result;
        std::uint8_t out;  // byte 2 on return; 0xAA: untouched
    };
    // Whatever a fitted pod identifies itself as comes back unchanged, including values that are
    // neither of the two named kinds. Only a missing pod makes the read fail.
    const Case cases[] = {
        {"shielded", true, kShieldedPod, kI2CDone, 0x20},
        {"non-shielded", true, kNonShieldedPod, kI2CDone, 0x21},
        {"other kind", true, 0x3F, kI2CDone, 0x3F},
        {"foreign value", true, 0x40, kI2CDone, 0x40},
        {"no pod", false, 0, kI2CNoDevice, 0xAA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PodLines pod;
        if (c.fitted) {
            pod.fitPod(c.identification);
        }
        // The caller supplies device 0x20 and register 0x00 in the first two bytes; the answer
        // goes into the third, where 0xAA shows whether it was written.
        std::array<std::uint8_t, 3> buffer = {0x20, 0x00, 0xAA};
        EXPECT_EQ(pod.QXGetI2CRegister(buffer.data(), 3), c.result);
        EXPECT_EQ(buffer, (std::array<std::uint8_t, 3>{0x20, 0x00, c.out}));
    }
}

TEST(PodLinesTest, RemovedPodNoLongerAnswers) {
    PodLines pod;
    pod.fitPod(kShieldedPod);
    pod.removePod();
    std::array<std::uint8_t, 3> buffer = {0x20, 0x00, 0xAA};
    EXPECT_NE(pod.QXGetI2CRegister(buffer.data(), 3), kI2CDone);
    EXPECT_EQ(buffer[2], 0xAA);
}

TEST(PodLinesTest, IdentificationReadRefusesBadArguments) {
    struct Case {
        const char* name;
        // Four bytes, so the case with length 4 still stays inside the buffer.
        std::array<std::uint8_t, 4> buffer;
        std::uint32_t length;
    };
    const Case cases[] = {
        {"short length", {0x20, 0x00, 0xAA, 0xAA}, 2},
        {"long length", {0x20, 0x00, 0xAA, 0xAA}, 4},
        {"other device", {0x21, 0x00, 0xAA, 0xAA}, 3},
        {"other register", {0x20, 0x01, 0xAA, 0xAA}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PodLines pod;
        pod.fitPod(kShieldedPod);
        // The call works on a copy, leaving the case's own buffer to prove that a refusal writes
        // nothing.
        auto buffer = c.buffer;
        EXPECT_NE(pod.QXGetI2CRegister(buffer.data(), c.length), kI2CDone);
        EXPECT_EQ(buffer, c.buffer);
    }
    PodLines pod;
    pod.fitPod(kShieldedPod);
    EXPECT_NE(pod.QXGetI2CRegister(nullptr, 3), kI2CDone);
}

TEST(PodLinesTest, MaskedCallsChangeOnlyTheMaskedLines) {
    PodLines pod;
    pod.QXSetGPIO(0xFFFFFFFF, bit(2) | bit(9));
    pod.QXSetGPIO(0x00000000, bit(9) | bit(8));
    pod.QXSetGPIODirection(0xFFFFFFFF, 0x00000F00);
    pod.QXSetGPIODirection(0x00000000, bit(11));
    pod.QXSetGPIOAltState(0x0001E000, 0x0001E000);
    pod.QXSetGPIOAltState(0x00000000, bit(14));
    EXPECT_EQ(pod.outputLatches(), bit(2));
    EXPECT_EQ(pod.directions(), bit(8) | bit(9) | bit(10));
    EXPECT_EQ(pod.alternates(), bit(13) | bit(15) | bit(16));
    // A latch set while the line was an input drives it once it turns output.
    EXPECT_EQ(pod.drivenHigh(), 0u);
    pod.QXSetGPIODirection(bit(2), bit(2));
    EXPECT_EQ(pod.drivenHigh(), bit(2));
}

TEST(PodLinesTest, LevelsReadOutputsFromTheirLatchAndInputsFromOutside) {
    PodLines pod;
    ASSERT_TRUE(pod.driveInput(12, true));
    ASSERT_TRUE(pod.driveInput(10, true));  // ignored while line 10 is an output
    pod.QXSetGPIO(bit(2), bit(2) | bit(10));
    pod.QXSetGPIODirection(bit(2) | bit(10), bit(2) | bit(10));
    std::uint32_t levels = 0xDEADBEEF;
    EXPECT_EQ(pod.QXGetGPIO(&levels), kLineCallDone);
    EXPECT_EQ(levels, bit(2) | bit(12));

    pod.driveInput(12, false);
    pod.QXGetGPIO(&levels);
    EXPECT_EQ(levels, bit(2));
    // Lines end at 31, so 32 is turned down.
    EXPECT_FALSE(pod.driveInput(32, true));
    EXPECT_EQ(pod.QXGetGPIO(nullptr), kLineCallRefused);
}

TEST(PodLinesTest, PullAndSuspendTakeOneLineAndAKnownMode) {
    struct Case {
        const char* name;
        std::uint32_t line;
        std::uint32_t pull;
        std::uint32_t suspend;
        bool done;
    };
    // A call is done only with exactly one line bit and a mode it knows; zero bits, two bits or
    // another mode are refused.
    const Case cases[] = {
        {"known modes", bit(12), 0xC000, 0x280, true},
        {"other known modes", bit(12), 0xA000, 0x300, true},
        {"no line", 0, 0xC000, 0x280, false},
        {"two lines", bit(12) | bit(11), 0xC000, 0x280, false},
        {"unknown modes", bit(12), 0x8000, 0x100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PodLines pod;
        const std::uint32_t expected = c.done ? kLineCallDone : kLineCallRefused;
        EXPECT_EQ(pod.QXSetGPIOPull(c.line, c.pull), expected);
        EXPECT_EQ(pod.QXSetGPIOSuspend(c.line, c.suspend), expected);
        // A refused call must leave the mode at its initial 0.
        EXPECT_EQ(pod.line(12).pull, c.done ? c.pull : 0u);
        EXPECT_EQ(pod.line(12).suspend, c.done ? c.suspend : 0u);
        EXPECT_EQ(pod.line(11).pull, 0u);
    }
}

TEST(PodLinesTest, PodPowerOnSequenceLeavesTheWorkingState) {
    PodLines pod;
    pod.QXSetGPIOAltState(0x1E000, 0x1E000);
    for (std::uint32_t line : {0x1000u, 0x800u, 0x4000u, 0x10000u}) {
        pod.QXSetGPIOPull(line, 0xC000);
    }
    const std::pair<std::uint32_t, std::uint32_t> suspends[] = {
        {0x100, 0x200}, {0x1000, 0x280}, {0x800, 0x280},  {0x400, 0x300},  {0x200, 0x300},
        {0x4, 0x300},   {0x8000, 0x300}, {0x4000, 0x280}, {0x2000, 0x300}, {0x10000, 0x280}};
    for (const auto& [line, mode] : suspends) {
        pod.QXSetGPIOSuspend(line, mode);
    }
    pod.QXSetGPIO(0x604, 0x704);
    pod.QXSetGPIODirection(0x704, 0x1F04);

    for (const auto& call : pod.log()) {
        EXPECT_EQ(call.result, kLineCallDone) << PodLines::callText(call);
    }
    EXPECT_EQ(pod.drivenHigh(), bit(2) | bit(9) | bit(10));
    EXPECT_TRUE(pod.line(8).output);
    EXPECT_FALSE(pod.line(8).outputLevel);
    EXPECT_FALSE(pod.line(11).output);
    EXPECT_FALSE(pod.line(12).output);
    EXPECT_EQ(pod.alternates(), 0x1E000u);
    EXPECT_EQ(pod.line(12).pull, 0xC000u);
    EXPECT_EQ(pod.line(8).suspend, 0x200u);
    EXPECT_EQ(pod.line(16).suspend, 0x280u);
}

// Keeps the before and after masks in the order they arrive, so a test can compare the whole
// history at once.
class RecordingObserver : public PodLinesObserver {
public:
    void outputsChanged(std::uint32_t before, std::uint32_t after) override {
        changes.emplace_back(before, after);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changes;
};

TEST(PodLinesTest, ObserverSeesEveryChangeOfTheDrivenLines) {
    PodLines pod;
    RecordingObserver observer;
    pod.setObserver(&observer);
    pod.QXSetGPIO(0x400, 0x400);           // latch only: nothing driven yet
    pod.QXSetGPIODirection(0x400, 0x400);  // wake line now driven high
    pod.QXSetGPIO(0x400, 0x400);           // no change
    pod.QXSetGPIO(0, 0x400);               // pulse low
    pod.QXSetGPIO(0x400, 0x400);
    pod.QXSetGPIOAltState(0x400, 0x400);  // neither of these drives a line
    pod.QXSetGPIOPull(0x400, 0xA000);
    pod.driveInput(12, true);
    pod.QXSetGPIODirection(0, 0x400);  // released
    // Four of the nine calls change what is driven: turning to output, the low pulse, the return
    // to high, and the release.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0, 0x400}, {0x400, 0}, {0, 0x400}, {0x400, 0}};
    EXPECT_EQ(observer.changes, expected);

    // Once detached, the next change of the driven lines must not add an entry.
    pod.setObserver(nullptr);
    pod.QXSetGPIODirection(0x400, 0x400);
    EXPECT_EQ(observer.changes.size(), expected.size());
}

TEST(PodLinesTest, LogRecordsEveryLibraryCallInOrder) {
    PodLines pod;
    pod.fitPod(kNonShieldedPod);
    // Fitting a pod and driving an input are done from the outside and leave no trace in the log;
    // the first entry is the register read.
    pod.driveInput(12, true);
    std::array<std::uint8_t, 3> buffer = {0x20, 0x00, 0x00};
    std::uint32_t levels = 0;
    pod.QXGetI2CRegister(buffer.data(), 3);
    pod.QXGetI2CRegister(buffer.data(), 2);
    pod.QXGetI2CRegister(nullptr, 3);
    pod.QXSetGPIO(0x10, 0x10);
    pod.QXSetGPIODirection(0x704, 0x1F04);
    pod.QXSetGPIOAltState(0, 0x1E000);
    pod.QXSetGPIOPull(0x1000, 0xC000);
    pod.QXSetGPIOSuspend(0x1800, 0x280);
    pod.QXGetGPIO(&levels);
    pod.QXGetGPIO(nullptr);
    pod.QXSetPower(2);
    // Refused calls are logged as well. The two kinds of result run opposite ways: a register read
    // gives 0 when done, while a line call gives 1 when done and 0 when refused, as for the
    // two-line mask 0x1800.
    const Lines expected = {
        "QXGetI2CRegister(&{0x20, 0x00, 0x21}, 3) = 0",
        "QXGetI2CRegister(&{0x20, 0x00}, 2) = 1",
        "QXGetI2CRegister(null, 3) = 1",
        "QXSetGPIO(0x00000010, 0x00000010) = 1",
        "QXSetGPIODirection(0x00000704, 0x00001F04) = 1",
        "QXSetGPIOAltState(0x00000000, 0x0001E000) = 1",
        "QXSetGPIOPull(0x00001000, 0x0000C000) = 1",
        "QXSetGPIOSuspend(0x00001800, 0x00000280) = 0",
        "QXGetGPIO(&0x00001000) = 1",  // line 4 is still an input
        "QXGetGPIO(null) = 0",
        "QXSetPower(0x00000002) = 1",
    };
    EXPECT_EQ(pod.logLines(), expected);
    EXPECT_EQ(pod.powerMode(), 2u);
    // Index 3 is the fourth call, after the three register reads; second is its mask argument.
    EXPECT_EQ(pod.log()[3].function, "QXSetGPIO");
    EXPECT_EQ(pod.log()[3].second, 0x10u);

    pod.clearLog();
    EXPECT_TRUE(pod.log().empty());
    pod.QXSetPower(0);
    EXPECT_EQ(pod.logLines(), Lines{"QXSetPower(0x00000000) = 1"});
}

}  // namespace
}  // namespace sim::hw
