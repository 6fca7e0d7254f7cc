// The barcode pod: detection by its identification register, the line sequences that switch it
// on and off, and waking the engine by the wake and ready lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codewick/engine/pod_line_sequence.h"
#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "sim/hw/engine/scan_engine.h"
#include "tests/support/started_process.h"
#include "tests/codewick/engine/engine_rig.h"
#include "tests/codewick/engine/ready_line_double.h"

namespace codewick::engine {
namespace {

using sim::kernel::Micros;
using sim::kernel::millis;
using testing::EngineObjects;
using testing::PodRig;
using testing::ReadyLineDouble;

// RecordingPodUserInterface::showMessage puts "message: " before the text it is given, so the
// constant carries that prefix too. The two literals join into one string, and the double spaces
// count, because the events are compared character for character.
constexpr char16_t kNotResponding[] =
    u"message: The Barcode module is not responding.  Please reboot and try again.  If this "
    u"continues, call your service center.";

std::vector<std::string> powerOnLog() {
    return {
        "QXSetGPIOAltState(0x0001E000, 0x0001E000) = 1",
        "QXSetGPIOPull(0x00001000, 0x0000C000) = 1",
        "QXSetGPIOPull(0x00000800, 0x0000C000) = 1",
        "QXSetGPIOPull(0x00004000, 0x0000C000) = 1",
        "QXSetGPIOPull(0x00010000, 0x0000C000) = 1",
        "QXSetGPIOSuspend(0x00000100, 0x00000200) = 1",
        "QXSetGPIOSuspend(0x00001000, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000800, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000400, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00000200, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00000004, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00008000, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00004000, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00002000, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00010000, 0x00000280) = 1",
        "QXSetGPIO(0x00000604, 0x00000704) = 1",
        "QXSetGPIODirection(0x00000704, 0x00001F04) = 1",
    };
}

std::vector<std::string> powerDownLog() {
    return {
        "QXSetGPIOPull(0x00001000, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00000800, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00000400, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00000200, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00000004, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00004000, 0x0000A000) = 1",
        "QXSetGPIOPull(0x00010000, 0x0000A000) = 1",
        "QXSetGPIO(0x00000100, 0x00000100) = 1",
        "QXSetGPIODirection(0x00000000, 0x00001E04) = 1",
        "QXSetGPIOAltState(0x00000000, 0x0001E000) = 1",
        "QXSetGPIO(0x00000000, 0x0000A000) = 1",
        "QXSetGPIODirection(0x0000A000, 0x0000A000) = 1",
        "QXSetGPIOSuspend(0x00000100, 0x00000300) = 1",
        "QXSetGPIOSuspend(0x00001000, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000800, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000400, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000200, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00000004, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00008000, 0x00000200) = 1",
        "QXSetGPIOSuspend(0x00004000, 0x00000280) = 1",
        "QXSetGPIOSuspend(0x00002000, 0x00000200) = 1",
        "QXSetGPIOSuspend(0x00010000, 0x00000280) = 1",
    };
}

// The identification read as the pod lines log it.
std::string identificationRead(std::uint8_t identification, bool answered) {
    // The longest text this makes has 44 characters, so it fits with its terminator; snprintf
    // would cut a longer one, and the comparison with the log would then fail.
    char text[64];
    // This call logs 0 when the pod answers and 2 when none is fitted, unlike the GPIO calls,
    // which log 1 in these tests. The third byte is the one read back, 0x00 when nothing answers.
    std::snprintf(text, sizeof text, "QXGetI2CRegister(&{0x20, 0x00, 0x%02X}, 3) = %d",
                  identification, answered ? 0 : 2);
    return text;
}

// Runs both sequences directly, without OpenBarcodePod, so the log holds no identification read
// and must match the lists from its first entry.
TEST(PodLineSequenceTest, PowerOnAndPowerDownMakeTheirCallsInOrderWithTheirValues) {
    PodRig rig;
    rig.runner.run([](platform::System& system) {
        runPodLineSequence(system.qxapi(), podPowerOnSequence());
        return 0u;
    });
    EXPECT_EQ(rig.lines.logLines(), powerOnLog());
    // Working state: lines 2, 9, 10 driven high, 8 low; 11 and 12 inputs; 13-16 alternate.
    EXPECT_EQ(rig.lines.drivenHigh(), 0x604u);
    EXPECT_EQ(rig.lines.directions(), 0x704u);
    EXPECT_EQ(rig.lines.alternates(), 0x1E000u);

    // The rig keeps the line states between the two programs, so the power-down starts from the
    // working state just checked. Only the log is emptied, so that the next comparison sees the
    // second sequence alone.
    rig.lines.clearLog();
    rig.runner.run([](platform::System& system) {
        runPodLineSequence(system.qxapi(), podPowerDownSequence());
        return 0u;
    });
    EXPECT_EQ(rig.lines.logLines(), powerDownLog());
    // Idle: line 8 driven high, 2 and 9 to 12 inputs, 13 and 15 low outputs.
    EXPECT_EQ(rig.lines.drivenHigh(), 0x100u);
    EXPECT_EQ(rig.lines.directions(), 0xA100u);
    EXPECT_EQ(rig.lines.alternates(), 0u);
}

// Top bits 001 mean the values 0x20 to 0x3F. The cases sit on both sides of each border: 0x1F
// begins with 000 and 0x40 with 010, so both are refused, while 0x3F is still a pod, though it
// gets the general text because only 0x20 and 0x21 have their own.
TEST(PodDetectionTest, OnlyAnIdentificationWithTopBits001IsAPod) {
    struct Case {
        bool fitted;
        std::uint8_t identification;
        const char16_t* found;  // the debug line, or null for no pod
    };
    const Case cases[] = {
        {true, 0x20, u"Shielded barcode pod found\r\n"},
        {true, 0x21, u"Non-shielded barcode pod found\r\n"},
        {true, 0x3F, u"Barcode pod found\r\n"},
        {true, 0x1F, nullptr},
        {true, 0x40, nullptr},
        {true, 0xFF, nullptr},
        {false, 0x00, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.identification));
        PodRig rig;
        // The factory image fits a shielded pod.
        rig.lines.removePod();
        // The case with no pod keeps identification 0x00, which is also the byte the expected log
        // line shows for an unanswered read.
        if (c.fitted) {
            rig.lines.fitPod(c.identification);
        }
        bool opened = true;
        rig.runner.run([&](platform::System& system) {
            EngineObjects engine(system, rig.ui);
            opened = engine.pod.OpenBarcodePod();
            return 0u;
        });
        // Must stop the case here, since the next line indexes the first log entry.
        ASSERT_FALSE(rig.lines.log().empty());
        EXPECT_EQ(rig.lines.logLines()[0], identificationRead(c.identification, c.fitted));
        // The found cases check just the first debug line; that the opening then succeeds is left
        // to PodOpenTest. For the others, a log of exactly one entry shows that nothing was done
        // to the lines after the identification was refused, and no "hide power-on box" event
        // comes before the message.
        if (c.found == nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(rig.ui.events, std::vector<std::u16string>{u"message: No barcode pod found"});
            EXPECT_TRUE(rig.debugTexts().empty());
            EXPECT_EQ(rig.lines.log().size(), 1u);
        } else {
            ASSERT_FALSE(rig.debugTexts().empty());
            EXPECT_EQ(rig.debugTexts()[0], c.found);
        }
    }
}

TEST(PodOpenTest, FindsThePodConfiguresThePortAndSwitchesTheLinesOn) {
    PodRig rig;
    // Settings the port kept from an earlier user: what the pod needs is changed, the rest
    // stays as the port reports it.
    platform::Dcb earlier;
    // Each field the pod needs starts with a value other than the one expected later, so a setting
    // that OpenBarcodePod fails to write shows up. The parity flag, xonLim and evtChar are the
    // ones expected to survive.
    earlier.baudRate = 19200;
    earlier.byteSize = 7;
    earlier.parityMode = platform::kOddParity;
    earlier.parity = true;
    earlier.stopBits = platform::kTwoStopBits;
    earlier.outxCtsFlow = true;
    earlier.outxDsrFlow = true;
    earlier.outX = true;
    earlier.inX = true;
    earlier.dtrControl = platform::kDtrControlDisable;
    earlier.rtsControl = platform::kRtsControlHandshake;
    earlier.xonLim = 77;
    earlier.evtChar = 'e';
    ASSERT_EQ(rig.port.setCommState(earlier), platform::kErrorSuccess);

    // Every result starts as the opposite of what is expected, so a program that ends early cannot
    // pass by leaving the variables untouched.
    bool opened = false, ready = false, portKept = false, rts = true, dtr = false;
    Micros took = 0;
    rig.runner.run([&](platform::System& system) {
        EngineObjects engine(system, rig.ui);
        const Micros start = rig.now();
        opened = engine.pod.OpenBarcodePod();
        took = rig.now() - start;
        // These are sampled while the program still runs, because the port handle and the modem
        // lines it holds up do not outlast the process.
        ready = engine.pod.podReady();
        portKept = engine.link.portHandle().valid();
        rts = rig.port.end().rts();
        dtr = rig.port.end().dtr();
        return 0u;
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(portKept);
    EXPECT_TRUE(rig.ui.events.empty());
    EXPECT_EQ(rig.debugTexts(), std::vector<std::u16string>{u"Shielded barcode pod found\r\n"});
    // The identification read has to come first, and the power-on calls follow it with nothing
    // between or after them.
    std::vector<std::string> expected{identificationRead(sim::hw::kShieldedPod, true)};
    for (const std::string& line : powerOnLog()) {
        expected.push_back(line);
    }
    EXPECT_EQ(rig.lines.logLines(), expected);

    // The port keeps its settings after the program and its handle are gone, so they can be read
    // here.
    const platform::Dcb& dcb = rig.port.dcb();
    EXPECT_EQ(dcb.baudRate, 9600u);
    EXPECT_EQ(dcb.byteSize, 8);
    EXPECT_EQ(dcb.parityMode, platform::kNoParity);
    EXPECT_EQ(dcb.stopBits, platform::kOneStopBit);
    EXPECT_FALSE(dcb.outxCtsFlow);
    EXPECT_FALSE(dcb.outxDsrFlow);
    EXPECT_FALSE(dcb.outX);
    EXPECT_FALSE(dcb.inX);
    EXPECT_EQ(dcb.dtrControl, platform::kDtrControlEnable);
    EXPECT_EQ(dcb.rtsControl, platform::kRtsControlEnable);
    // parity stays true although parityMode is now none: the settings are read from the port,
    // changed in part and written back, not built from nothing.
    EXPECT_TRUE(dcb.parity);
    EXPECT_EQ(dcb.xonLim, 77);
    EXPECT_EQ(dcb.evtChar, 'e');
    const platform::CommTimeouts& timeouts = rig.port.timeouts();
    // By the Windows rule for these fields a read may take the multiplier times the byte count
    // plus the constant: for 10 bytes, 10 x 3 + 50 = 80 ms. It also ends once 10 ms pass between
    // two bytes.
    EXPECT_EQ(timeouts.readIntervalTimeout, 10u);
    EXPECT_EQ(timeouts.readTotalTimeoutMultiplier, 3u);
    EXPECT_EQ(timeouts.readTotalTimeoutConstant, 50u);
    EXPECT_EQ(timeouts.writeTotalTimeoutMultiplier, 3u);
    EXPECT_EQ(timeouts.writeTotalTimeoutConstant, 50u);
    // RTS, raised by the "enable" setting, is dropped 10 ms later, then 2 ms pass.
    EXPECT_FALSE(rts);
    EXPECT_TRUE(dtr);
    EXPECT_EQ(took, millis(12));
    // The program ended without closing the port; its handle went with the process.
    EXPECT_FALSE(rig.port.isOpen());
}

// Breaks one serial call per case. A failed open leaves no port behind, while the three later
// failures leave it open, and it is then up to PowerDownBarcodePod to close it.
TEST(PodOpenTest, APortThatCannotBeOpenedOrConfiguredIsReportedAndTheLinesStayIdle) {
    struct Case {
        const char* name;
        sim::hw::SerialCall failing;
        const char16_t* message;
        bool portOpen;
    };
    const Case cases[] = {
        {"open", sim::hw::SerialCall::Open,
         u"message: ERROR: could not open COM port to barcode pod", false},
        {"time-outs", sim::hw::SerialCall::SetCommTimeouts, u"message: ERROR configuring COM Port.",
         true},
        {"settings read", sim::hw::SerialCall::GetCommState,
         u"message: ERROR configuring COM Port.", true},
        {"settings write", sim::hw::SerialCall::SetCommState,
         u"message: ERROR configuring COM Port.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PodRig rig;
        // Fails just the next call of this kind; the other serial calls work as usual.
        rig.port.faults().failNext(c.failing, 1);
        bool opened = true, ready = true, openAfterFailure = false, openAfterPowerDown = true;
        std::size_t lineCallsAfterFailure = 0;
        rig.runner.run([&](platform::System& system) {
            EngineObjects engine(system, rig.ui);
            opened = engine.pod.OpenBarcodePod();
            ready = engine.pod.podReady();
            openAfterFailure = rig.port.isOpen();
            lineCallsAfterFailure = rig.lines.log().size();
            // A failed start-up powers down: only the port is left to undo.
            engine.pod.PowerDownBarcodePod();
            openAfterPowerDown = rig.port.isOpen();
            return 0u;
        });
        EXPECT_FALSE(opened);
        EXPECT_FALSE(ready);
        // The power-on box is hidden before the message is shown, and both happen once.
        EXPECT_EQ(rig.ui.events, (std::vector<std::u16string>{u"hide power-on box", c.message}));
        EXPECT_EQ(openAfterFailure, c.portOpen);
        EXPECT_FALSE(openAfterPowerDown);
        // The identification read only: no line was switched on or off.
        EXPECT_EQ(lineCallsAfterFailure, 1u);
        // Still one entry after the power-down: podReady was never set, so the power-down sequence
        // is skipped and only the port is closed.
        EXPECT_EQ(rig.lines.log().size(), 1u);
    }
}

TEST(PodPowerDownTest, AfterAnOpenUndoesTheLinesClosesThePortAndDeletesTheLock) {
    PodRig rig;
    std::vector<std::string> firstLog, secondLog;
    Micros firstTook = 0, secondTook = 0;
    bool portValid = true, lockLeft = true;
    rig.runner.run([&](platform::System& system) {
        EngineObjects engine(system, rig.ui);
        engine.pod.OpenBarcodePod();
        // The test creates the lock itself so that the power-down has one to delete.
        engine.lock.create(system.kernel());
        // Drops the identification and power-on entries, so that firstLog holds the power-down
        // calls alone.
        rig.lines.clearLog();
        Micros start = rig.now();
        engine.pod.PowerDownBarcodePod();
        firstTook = rig.now() - start;
        firstLog = rig.lines.logLines();
        // Taken between the two power-downs, to show that the first one already closed the port
        // and deleted the lock.
        portValid = engine.link.portHandle().valid();
        lockLeft = engine.lock.created;
        // podReady is never reset: a second power-down runs the lines again, and finds
        // nothing else to undo.
        rig.lines.clearLog();
        start = rig.now();
        engine.pod.PowerDownBarcodePod();
        secondTook = rig.now() - start;
        secondLog = rig.lines.logLines();
        return 0u;
    });
    EXPECT_EQ(firstLog, powerDownLog());
    EXPECT_EQ(secondLog, powerDownLog());
    // Both runs take the same 10 ms although the second has only lines to switch, so closing the
    // port and deleting the lock add no time.
    EXPECT_EQ(firstTook, millis(10));
    EXPECT_EQ(secondTook, millis(10));
    EXPECT_FALSE(portValid);
    EXPECT_FALSE(lockLeft);
    EXPECT_FALSE(rig.port.isOpen());
    // Running the power-down twice with one lock must not reach the kernel as a second delete,
    // which the list of misuse would show.
    EXPECT_TRUE(rig.runner.sim.scheduler().misuse().empty());
}

TEST(PodPowerDownTest, BeforeASuccessfulOpenTouchesNoLineAndDeletesOnlyWhatExists) {
    PodRig rig;
    bool createdAfterFirst = true, deletedAgain = true;
    Micros took = 1;
    rig.runner.run([&](platform::System& system) {
        EngineObjects engine(system, rig.ui);
        engine.lock.create(system.kernel());
        const Micros start = rig.now();
        engine.pod.PowerDownBarcodePod();
        took = rig.now() - start;
        createdAfterFirst = engine.lock.created;
        engine.pod.PowerDownBarcodePod();
        // Returns whether there was a lock to delete; after the power-downs there is none.
        deletedAgain = engine.lock.deleteIfCreated(system.kernel());
        return 0u;
    });
    EXPECT_TRUE(rig.lines.log().empty());
    EXPECT_FALSE(createdAfterFirst);
    EXPECT_FALSE(deletedAgain);
    // took starts at 1, so 0 has to come from the measurement: without a ready pod the 10 ms of
    // the line sequence are not spent.
    EXPECT_EQ(took, 0u);
    EXPECT_TRUE(rig.runner.sim.scheduler().misuse().empty());
    EXPECT_TRUE(rig.ui.events.empty());
}

TEST(EngineWakeTest, AnAwakeEngineIsToldByItsLowReadyLine) {
    PodRig rig;
    ReadyLineDouble engine(rig.lines, rig.runner.sim.scheduler());
    bool awakeAtFirst = false, awakeAsleep = true;
    rig.runner.run([&](platform::System& system) {
        EngineWake wake(system, rig.ui);
        awakeAtFirst = wake.EngineAwake();
        // kWakesNever keeps the double from lowering the ready line again, so the second look is
        // sure to find it high.
        engine.sleep(ReadyLineDouble::kWakesNever);
        awakeAsleep = wake.EngineAwake();
        return 0u;
    });
    EXPECT_TRUE(awakeAtFirst);
    EXPECT_FALSE(awakeAsleep);
    EXPECT_EQ(rig.lines.logLines(), (std::vector<std::string>{"QXGetGPIO(&0x00000000) = 1",
                                                              "QXGetGPIO(&0x00001000) = 1"}));
}

TEST(EngineWakeTest, WakeTakesThePulseThenHoldsTheLineLowUntilTheEngineAnswers) {
    // Times from the start of WakeEngine; the wake line's edges as (time, high).
    using Edges = std::vector<std::pair<Micros, bool>>;
    struct Case {
        const char* name;
        // How long the wake line must stay low without a break. The 1 ms pulse is too short for
        // 5.5 ms, and its rising edge disarms the double's timer, so the count starts again when
        // the hold begins at 9 ms: 9 + 5.5 = 14.5 ms.
        Micros holdNeeded;
        Micros duration;
        Edges edges;
        bool gaveUp;
    };
    // The last two cases have equal edges and durations. The hold ends after 2000 pauses, at 9 +
    // 2000 = 2009 ms, and 8 ms more give 2017. With 1999.5 ms needed the engine answers at 2008.5
    // ms, just before the final check, so only its state and the recorded events tell the two
    // apart.
    const Case cases[] = {
        // 1 ms pulse, 8 ms settling, awake, 8 ms.
        {"first pulse", 0, millis(17), {{0, false}, {millis(1), true}}, false},
        // Asleep after the pulse: held low from 9 ms, checked after each 1 ms pause; the
        // engine answers at 14.5 ms, seen at 15 ms.
        {"during the hold",
         millis(5) + 500,
         millis(23),
         {{0, false}, {millis(1), true}, {millis(9), false}, {millis(15), true}},
         false},
        // Answers in time for the check after the 2000th pause.
        {"at the last check",
         millis(1999) + 500,
         millis(2017),
         {{0, false}, {millis(1), true}, {millis(9), false}, {millis(2009), true}},
         false},
        {"never",
         ReadyLineDouble::kWakesNever,
         millis(2017),
         {{0, false}, {millis(1), true}, {millis(9), false}, {millis(2009), true}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PodRig rig;
        ReadyLineDouble engine(rig.lines, rig.runner.sim.scheduler());
        Micros start = 0, took = 0;
        rig.runner.run([&](platform::System& system) {
            // Leaves the wake line high, so that the pulse begins with a real falling edge; the
            // double ignores changes that leave this line as it was.
            runPodLineSequence(system.qxapi(), podPowerOnSequence());
            engine.sleep(c.holdNeeded);
            // Forgets any edge the power-on sequence made, which is not part of the wake.
            engine.wakeEdges.clear();
            EngineWake wake(system, rig.ui);
            start = rig.now();
            wake.WakeEngine();
            took = rig.now() - start;
            return 0u;
        });
        EXPECT_EQ(took, c.duration);
        Edges edges;
        for (const auto& [time, high] : engine.wakeEdges) {
            // The double records absolute virtual time, while the cases count from the start of
            // WakeEngine.
            edges.emplace_back(time - start, high);
        }
        EXPECT_EQ(edges, c.edges);
        EXPECT_EQ(engine.awake(), !c.gaveUp);
        // The line ends high whatever happened, ready for the next pulse.
        EXPECT_TRUE(rig.lines.drivenHigh() & kWakeLine);
        if (c.gaveUp) {
            EXPECT_EQ(rig.ui.events, (std::vector<std::u16string>{kNotResponding, u"stop running",
                                                                  u"close wedge window"}));
            // The message comes as soon as the hold is given up, 8 ms before WakeEngine returns at
            // 2017 ms.
            EXPECT_EQ(rig.ui.times.front() - start, millis(2009));
        } else {
            EXPECT_TRUE(rig.ui.events.empty());
        }
    }
}

// The factory handheld from its boot to "Power Down Barcode and Exit", as the pod's lines saw
// it: the identification, the power-on sequence, one look at the ready line before each of the
// nine exchanges of the start-up (the first finds the engine asleep after the warm-up and wakes
// it with one pulse), and the power-down sequence; no other library call. The pod is left
// powered down with line 8 high.
TEST(PodJourneyTest, ABootAndAnExitMakeExactlyTheirLineCalls) {
    kit::KitSimulation sim;
    const auto codewick = talvik::testing::started(kit::bootHandheld(sim.handheld()));
    ASSERT_NE(codewick, nullptr);
    sim.runUntilIdle(sim::kernel::seconds(30));
    // The handheld must have settled with the program still running, otherwise the exit below
    // would test nothing.
    ASSERT_FALSE(codewick->ended());
    ASSERT_TRUE(kit::requestCodewickExit(sim.handheld()));
    sim.runUntilIdle(sim::kernel::seconds(30));
    ASSERT_TRUE(codewick->ended());

    std::vector<std::string> expected{identificationRead(sim::hw::kShieldedPod, true)};
    const auto append = [&](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    append(powerOnLog());
    append({"QXGetGPIO(&0x00001604) = 1", "QXSetGPIO(0x00000000, 0x00000400) = 1",
            "QXSetGPIO(0x00000400, 0x00000400) = 1"});
    // The wake's own check, then one for each exchange after the first.
    append(std::vector<std::string>(9, "QXGetGPIO(&0x00000604) = 1"));
    append(powerDownLog());
    const sim::hw::PodLines& lines = *sim.handheld().podLines();
    // Comparing the whole log also catches an additional call anywhere between boot and exit.
    EXPECT_EQ(lines.logLines(), expected);
    EXPECT_EQ(lines.drivenHigh(), 0x100u);
    EXPECT_EQ(lines.directions(), 0xA100u);
    EXPECT_EQ(lines.alternates(), 0u);
    EXPECT_FALSE(sim.handheld().scanEngine()->powered());
}

}  // namespace
}  // namespace codewick::engine
