// Settings reaching the engine: the command layer's packets, the link initialisation, single
// changes with their status texts, beeps and file writes, and the full apply in five streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/link_initialization.h"
#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_streams.h"
#include "platform/context_procedure.h"
#include "tests/codewick/engine/engine_rig.h"

namespace codewick::settings {
namespace {

using engine::LinkError;
using engine::testing::EngineObjects;
using engine::testing::EngineRig;
using sim::kernel::Micros;
using sim::kernel::millis;

// Runs the applier and the command layer against a simulated engine on a serial line, then checks
// the bytes sent, the parameters and rate the engine holds, the status texts and the last user's
// file. The fixture's run() opens the pod, creates the engine lock and clears the line trace
// before it calls a test's body, so the first packet seen belongs to that body. Record, feedback
// and rig belong to the fixture and outlive the program objects, so expectations can follow run().
// The EngineFraming tests feed a bare object and need no rig.
class RecordingFeedback final : public SettingsFeedback {
public:
    void showStatus(platform::Hwnd target, const char16_t* text) override {
        statuses.push_back(std::u16string(text));
        lastTarget = target;
    }
    // The beep joins the texts in one list, so a single comparison checks its place after the
    // status and also that no other beep came.
    void warningBeep() override { statuses.push_back(u"<beep>"); }
    bool mayTakeForeground() override { return foregroundAllowed; }

    std::vector<std::u16string> statuses;
    platform::Hwnd lastTarget;
    bool foregroundAllowed = true;
};

class RecordingProgress final : public ApplyProgress {
public:
    void stepIt() override { ++steps; }
    void bringBoxToForeground() override { ++foregrounds; }
    int steps = 0;
    int foregrounds = 0;
};

constexpr platform::Hwnd kStatusLine{0x1234};

// A thread that takes the engine lock and keeps it for a while, as the scan thread does.
struct LockHolder {
    platform::Kernel* kernel;
    engine::EngineLock* lock;
    std::uint32_t holdMs;

    // The thread works on this object through its pointer, so the holder must stay alive until
    // hold() returns.
    void start() { kernel->createThread(platform::onContext<&LockHolder::hold>, this, nullptr); }
    std::uint32_t hold() {
        kernel->enterCriticalSection(lock->section);
        kernel->sleep(holdMs);
        kernel->leaveCriticalSection(lock->section);
        return 0;
    }
};

// Codewick's engine and settings objects on a handheld with the engine on its line and the
// settings folder in place, the pod open at 9600 baud.
class SettingsApplierTest : public ::testing::Test {
protected:
    SettingsApplierTest() : rig(optionsWithTrace()) {
        rig.runner.handheldFiles().createDirectory(u"\\Program Files\\Codewick");
    }
    static sim::machines::SimulationOptions optionsWithTrace() {
        sim::machines::SimulationOptions options;
        options.scheduler.trace = true;
        return options;
    }

    // Members are built in declaration order. The applier takes the lock, the files, the commands
    // and the address of framing, so it comes last.
    struct Objects {
        Objects(platform::System& system, EngineRig& rig, SettingsRecord& record,
                SettingsFeedback& feedback)
            : engine(system, rig.ui),
              commands(system, engine.link),
              files(system),
              applier(system, record, files, commands, engine.lock, feedback, &framing) {
            files.buildPaths();
        }
        EngineObjects engine;
        engine::EngineCommands commands;
        SettingsFiles files;
        EngineFraming framing;
        SettingsApplier applier;
    };

    // Runs `body` with the objects once the pod is open.
    template <class Body>
    void run(Body body) {
        // Objects lives only inside this lambda, so a body copies out what the test checks later.
        // If the pod does not open, the body is skipped; a test therefore starts its result at a
        // value the expectation would refuse, such as 99 where 0 is wanted.
        rig.runner.run([&](platform::System& system) {
            Objects objects(system, rig, record, feedback);
            if (!objects.engine.pod.OpenBarcodePod()) {
                return 1u;
            }
            objects.engine.lock.create(system.kernel());
            // Drops whatever opening the pod put on the line; start then marks the time from which
            // waits are measured.
            rig.line.trace().clear();
            start = rig.now();
            body(system, objects);
            return 0u;
        });
    }

    std::vector<std::string> hostPackets() {
        std::vector<std::string> packets;
        for (std::size_t i = 0; i < rig.line.trace().size(); ++i) {
            const auto packet = rig.line.trace().packet(i);
            if (packet.direction == sim::hw::SerialDirection::HostToDevice) {
                packets.push_back(hex(packet.bytes));
            }
        }
        return packets;
    }
    // Writes two upper-case digits per byte with a space between bytes, so n bytes give 3n - 1
    // characters: five header bytes take 14. The buffer of 4 holds the space, two digits and the
    // terminator.
    static std::string hex(std::span<const std::uint8_t> bytes) {
        std::string out;
        char digits[4];
        for (std::uint8_t b : bytes) {
            std::snprintf(digits, sizeof digits, out.empty() ? "%02X" : " %02X", b);
            out += digits;
        }
        return out;
    }
    std::size_t lastUserWrites() {
        std::size_t writes = 0;
        for (const auto& call : rig.runner.sim.scheduler().trace()) {
            // A file write is counted by its one deleteAndRenameFile call, which is why the
            // fixture turns the scheduler's trace on. The trace is not cleared by run(), so writes
            // during initialisation count too.
            writes += std::string_view(call.call) == "deleteAndRenameFile";
        }
        return writes;
    }
    std::vector<std::uint8_t> lastUserFile() {
        return rig.runner.handheldFiles()
            .readFile(u"\\Program Files\\Codewick\\LastUser.cfg")
            .value_or(std::vector<std::uint8_t>{});
    }

    EngineRig rig;
    SettingsRecord record;
    RecordingFeedback feedback;
    Micros start = 0;
};

TEST_F(SettingsApplierTest, OneByteParameterGoesOutInItsLayoutAndMovesTheEngineRate) {
    LinkError result = LinkError::NoAck;
    run([&](platform::System&, Objects& o) { result = o.commands.SendParam_3(0x9C, 0x0B); });
    EXPECT_EQ(result, LinkError::Ok);
    ASSERT_FALSE(hostPackets().empty());
    // The first byte, 7, counts the bytes before the checksum. Those add up to 0x277, and the last
    // two bytes are 0x10000 - 0x277 = 0xFD89, high byte first.
    EXPECT_EQ(hostPackets()[0], "07 C6 04 00 FF 9C 0B FD 89");
    EXPECT_EQ(rig.engine.rate(), 115200u);
}

TEST_F(SettingsApplierTest, InitializationTableGoesOutAsOneStreamPacket) {
    run([&](platform::System&, Objects& o) {
        o.commands.SendParamStream(engine::kLinkInitializationTable);
    });
    ASSERT_FALSE(hostPackets().empty());
    const std::string packet = hostPackets()[0];
    // The length byte 0x23 is 35, and two checksum bytes make 37. Five of the 35 are the header,
    // which leaves 30 bytes of table entries in one packet.
    EXPECT_EQ(packet.size(), 37u * 3 - 1);
    EXPECT_EQ(packet.substr(0, 14), "23 C6 04 00 FF");
    EXPECT_EQ(rig.engine.parameter(0x9F), 0x01);
    EXPECT_EQ(rig.engine.parameter(0xEF), 0x14);
    EXPECT_EQ(rig.engine.parameter(0xF022), 0x00);
}

TEST_F(SettingsApplierTest, RevisionIsReadAndAnEmptyReplyLeavesItEmpty) {
    struct Case {
        const char* revision;
        std::u16string expected;
    };
    const Case cases[] = {{"NBRPUAAM", u"NBRPUAAM"}, {"", u""}};
    for (const Case& c : cases) {
        rig.engine.setRevision(c.revision);
        // The question mark would survive if the body never ran, so an empty string here really
        // comes from the reply.
        std::u16string seen = u"?";
        run([&](platform::System&, Objects& o) {
            o.commands.RequestRevision();
            seen = o.commands.engineRevision();
        });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(SettingsApplierTest, InitializationBringsBothEndsTo115200AndSendsTheTable) {
    bool ready = false;
    std::u16string revision;
    run([&](platform::System& system, Objects& o) {
        ready = engine::InitializeBarcodeCommunications(system, o.commands, o.applier, rig.ui);
        revision = o.commands.engineRevision();
    });
    EXPECT_TRUE(ready);
    EXPECT_EQ(rig.engine.rate(), 115200u);
    EXPECT_EQ(rig.port.dcb().baudRate, 115200u);
    EXPECT_EQ(rig.engine.parameter(0x8A), 0x08);
    EXPECT_FALSE(revision.empty());
    const auto packets = hostPackets();
    ASSERT_GE(packets.size(), 4u);
    // With length 4 the FF 55 is already the checksum: 04 + A3 + 04 + 00 = AB, and 0x10000 - 0xAB
    // = 0xFF55. In the rate change below, the FF at the same place is counted by the length and is
    // part of the sum.
    EXPECT_EQ(packets[0], "04 A3 04 00 FF 55");           // revision request
    EXPECT_EQ(packets[1], "04 E9 04 00 FF 0F");           // scan enable
    EXPECT_EQ(packets[2], "07 C6 04 00 FF 9C 0B FD 89");  // rate change
    EXPECT_EQ(packets.back().substr(0, 14), "23 C6 04 00 FF");
}

TEST_F(SettingsApplierTest, InitializationStillReconfiguresThePortWhenTheEngineNeverAcknowledges) {
    rig.engine.faults().nakCommands = sim::hw::EngineFaults::kAlways;
    bool ready = true;
    run([&](platform::System& system, Objects& o) {
        ready = engine::InitializeBarcodeCommunications(system, o.commands, o.applier, rig.ui);
    });
    EXPECT_FALSE(ready);
    // A refused rate change does not stop the sequence: the port is still moved to 115200 and the
    // table is still the last packet, while the return value and the debug text carry the failure.
    EXPECT_EQ(rig.port.dcb().baudRate, 115200u);
    const auto packets = hostPackets();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.back().substr(0, 14), "23 C6 04 00 FF");
    const auto texts = rig.debugTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        u"InitializeBarcodeCommunications ErrorCode: 0x0000000D\r\n"),
              texts.end());
}

TEST_F(SettingsApplierTest, PortThatCannotBeReconfiguredIsShownToTheUser) {
    bool ready = true;
    run([&](platform::System& system, Objects& o) {
        // The fault is set inside the body so that opening the pod cannot use up the single
        // failure meant for the reconfiguration.
        rig.port.faults().failNext(sim::hw::SerialCall::SetCommState, 1);
        ready = engine::InitializeBarcodeCommunications(system, o.commands, o.applier, rig.ui);
    });
    EXPECT_FALSE(ready);
    ASSERT_FALSE(rig.ui.events.empty());
    EXPECT_EQ(rig.ui.events.back(), u"message: ERROR configuring COM Port.");
}

TEST_F(SettingsApplierTest, ChangeChoosesTheLayoutByTheParameterNumber) {
    run([&](platform::System&, Objects& o) {
        // 0xF16A does not fit in one byte and goes out as F1 6A, making the length 8; 0x88 takes
        // one byte and the length is 7. The value 30 appears as 1E.
        o.applier.changeSetting(0xF16A, 1, platform::kNullHwnd, true);
        o.applier.changeSetting(0x88, 30, platform::kNullHwnd, true);
    });
    const auto packets = hostPackets();
    ASSERT_GE(packets.size(), 2u);
    EXPECT_EQ(packets[0].substr(0, 23), "08 C6 04 00 FF F1 6A 01");
    EXPECT_EQ(packets[1].substr(0, 20), "07 C6 04 00 FF 88 1E");
    EXPECT_EQ(rig.engine.parameter(0xF16A), 1);
    EXPECT_EQ(rig.engine.parameter(0x88), 30);
}

TEST_F(SettingsApplierTest, SuccessfulChangeReportsAndRewritesTheLastUsersFile) {
    record[aimingPattern] = 2;
    std::uint32_t result = 99;
    run([&](platform::System&, Objects& o) {
        result = o.applier.changeSetting(0xF032, 2, kStatusLine, true);
    });
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(feedback.statuses,
              (std::vector<std::u16string>{u"Updating settings...", u"Settings Updated."}));
    EXPECT_EQ(feedback.lastTarget, kStatusLine);
    EXPECT_EQ(lastUserFile(), std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end()));
}

TEST_F(SettingsApplierTest, RejectedChangeKeepsTheNewValueAndWritesIt) {
    rig.engine.faults().nakCommands = sim::hw::EngineFaults::kAlways;
    record[scanTime] = 42;
    std::uint32_t result = 0;
    run([&](platform::System&, Objects& o) {
        result = o.applier.changeSetting(0x88, 42, kStatusLine, true);
    });
    EXPECT_EQ(result, engine::code(LinkError::NoAck));
    EXPECT_EQ(feedback.statuses,
              (std::vector<std::u16string>{u"Updating settings...", u"Failed to update settings.",
                                           u"<beep>"}));
    // The engine refused the value, yet the file must hold it at the field's own offset, byte
    // 0x44. The size is asserted first because the index would otherwise run past an empty file.
    ASSERT_EQ(lastUserFile().size(), kSettingsRecordSize);
    EXPECT_EQ(lastUserFile()[scanTime], 42);
}

TEST_F(SettingsApplierTest, AFailedSendOfTheDataFormatLeavesTheEnginesFramingInDoubt) {
    struct Step {
        const char* name;
        std::uint32_t naks;  // of the send's command and its retries
        bool stream;         // the full apply's third stream rather than a single change
        bool doubt;
    };
    const Step steps[] = {
        {"a refused format", sim::hw::EngineFaults::kAlways, false, true},
        {"the format taken", 0, false, false},
        {"a refused stream holding the format", sim::hw::EngineFaults::kAlways, true, true},
        {"the stream taken", 0, true, false},
    };
    std::vector<bool> doubts;
    // The steps share one framing object and run in order. Each accepted step therefore has to
    // clear the doubt left by the refused one before it; a fresh object would pass without that.
    run([&](platform::System&, Objects& o) {
        for (const Step& step : steps) {
            // Set again for every step, because the check at the end of the loop leaves the engine
            // refusing commands.
            rig.engine.faults().nakCommands = step.naks;
            if (step.stream) {
                StreamBuffer buffer;
                const std::size_t length = fillStream(2, record, buffer);
                o.applier.sendSettingStream(std::span(buffer).first(length), kStatusLine, true);
            } else {
                o.applier.changeSetting(0xEB, 5, kStatusLine, true);
            }
            doubts.push_back(o.framing.inDoubt());
            // A refused send of another parameter changes nothing about the format.
            rig.engine.faults().nakCommands = sim::hw::EngineFaults::kAlways;
            o.applier.changeSetting(0x88, 42, kStatusLine, true);
            EXPECT_EQ(o.framing.inDoubt(), doubts.back()) << step.name;
        }
    });
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(doubts.at(i), steps[i].doubt) << steps[i].name;
    }
}

TEST(EngineFramingTest, OnlyAStreamEntryForTheDataFormatCounts) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        bool doubt;
    };
    // Entries are read in sequence: a first byte of F0 or F1 takes a second number byte, then one
    // value follows. F0 52 01 EB 05 is thus 0xF052 = 1 and 0xEB = 5, while F1 EB 01 is one entry,
    // 0xF1EB = 1. Searching for the byte EB alone would get the last three cases wrong.
    const Case cases[] = {
        {"the format among one-byte entries", {0x69, 0x0D, 0xEB, 0x05, 0x68, 0x0A}, true},
        {"the format after an extended entry", {0xF0, 0x52, 0x01, 0xEB, 0x05}, true},
        {"0xEB as a value", {0x69, 0xEB}, false},
        {"0xEB as an extended number", {0xF1, 0xEB, 0x01}, false},
        {"a stream cut before the format's value", {0x69, 0x0D, 0xEB}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFraming framing;
        framing.streamSent(c.stream, 13);
        EXPECT_EQ(framing.inDoubt(), c.doubt);
        framing.streamSent(c.stream, 0);
        EXPECT_FALSE(framing.inDoubt());
    }
}

// The engine frames by what it last took: a refused send leaves the values before it.
TEST(EngineFramingTest, KeepsTheFormatAndPrefixTheEngineLastTook) {
    EngineFraming framing;
    EXPECT_FALSE(framing.formatKnown());
    EXPECT_FALSE(framing.prefixKnown());
    // Read as F0 54 01, 69 23, 68 0D, EB 05: prefix 0x23 and format 5. The extended entry in front
    // would shift the later ones if it were taken for two bytes.
    const std::uint8_t stream3[] = {0xF0, 0x54, 0x01, 0x69, 0x23, 0x68, 0x0D, 0xEB, 0x05};
    framing.streamSent(stream3, 0);
    EXPECT_TRUE(framing.formatKnown());
    EXPECT_EQ(framing.dataFormat(), 5);
    EXPECT_TRUE(framing.prefixKnown());
    EXPECT_EQ(framing.prefix(), 0x23);
    // Both sends fail, so the new values 1 and 0x09 must not be taken over; format 5 and prefix
    // 0x23 stay readable.
    framing.settingSent(0xEB, 1, 13);
    framing.settingSent(0x69, 0x09, 13);
    EXPECT_TRUE(framing.inDoubt());
    EXPECT_EQ(framing.dataFormat(), 5);
    EXPECT_EQ(framing.prefix(), 0x23);
    framing.settingSent(0xEB, 1, 0);
    framing.settingSent(0x69, 0x09, 0);
    EXPECT_FALSE(framing.inDoubt());
    EXPECT_EQ(framing.dataFormat(), 1);
    EXPECT_EQ(framing.prefix(), 0x09);
    // Another parameter whose value is 0xEB or 0x69 tells nothing.
    framing.settingSent(0x88, 0xEB, 0);
    // 0xF169 ends in the same byte as the prefix's 0x69, so the whole number has to be compared
    // and not its low byte.
    framing.settingSent(0xF169, 0x07, 0);
    EXPECT_EQ(framing.dataFormat(), 1);
    EXPECT_EQ(framing.prefix(), 0x09);
}

TEST_F(SettingsApplierTest, BusyEngineSendsNothingAndWritesNothing) {
    std::uint32_t result = 0;
    run([&](platform::System& system, Objects& o) {
        // Another thread holds the engine lock, as the scan thread does during a scan.
        LockHolder holder{&system.kernel(), &o.engine.lock, 500};
        holder.start();
        // These 10 ms let the holder take the lock. It keeps it for 500, so the change has to give
        // up rather than wait for the release.
        system.kernel().sleep(10);
        result = o.applier.changeSetting(0x88, 7, kStatusLine, true);
        // The holder lives on this stack frame and its thread still uses it and the lock, so the
        // body waits until the 500 ms are over.
        system.kernel().sleep(600);
    });
    EXPECT_EQ(result, kBusy);
    EXPECT_EQ(feedback.statuses,
              (std::vector<std::u16string>{u"Barcode Module is busy.", u"<beep>"}));
    EXPECT_TRUE(hostPackets().empty());
    EXPECT_EQ(lastUserWrites(), 0u);
}

SettingsRecord knownRecord() {
    SettingsRecord known;
    for (std::size_t i = 0; i < kSettingsRecordSize; ++i) {
        // Values stay below 100 and do not repeat within 100 consecutive bytes, because 7 and 100
        // share no factor: 3, 10, 17, and 1 at byte 14. A byte sent under a wrong number is
        // therefore likely to show.
        known.bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 100);
    }
    // Both are on so that a full apply has to send Trioptic as 0 while the record keeps 1.
    known[code39] = 1;
    known[triopticCode39] = 1;
    return known;
}

TEST_F(SettingsApplierTest, FullApplyLeavesTheEngineHoldingTheRecord) {
    record = knownRecord();
    RecordingProgress progress;
    bool ready = false;
    std::size_t packetsBeforeApply = 0;
    run([&](platform::System& system, Objects& o) {
        ready = engine::InitializeBarcodeCommunications(system, o.commands, o.applier, rig.ui);
        // Counted here so that the initialisation's packets can be cut from the front of the list
        // afterwards.
        packetsBeforeApply = hostPackets().size();
        o.applier.applyAllSettings(progress);
    });
    ASSERT_TRUE(ready);
    EXPECT_EQ(rig.engine.rate(), 115200u);
    for (std::size_t i = 0; i < kFirstWedgeField; ++i) {
        const std::uint8_t expected = kFields[i].field == triopticCode39 ? 0 : record.bytes[i];
        EXPECT_EQ(rig.engine.parameter(kFields[i].parameter), expected) << kFields[i].name;
    }
    EXPECT_EQ(record[triopticCode39], 1) << "the record keeps its byte";
    EXPECT_EQ(progress.steps, 5);
    EXPECT_EQ(progress.foregrounds, 5);
    EXPECT_EQ(lastUserWrites(), 5u + 2u);  // and the initialisation's two sends
    auto packets = hostPackets();
    packets.erase(packets.begin(),
                  packets.begin() + static_cast<std::ptrdiff_t>(packetsBeforeApply));
    ASSERT_EQ(packets.size(), 5u);
    const std::size_t lengths[] = {46, 46, 51, 63, 54};
    for (std::size_t s = 0; s < 5; ++s) {
        // Five header bytes and two checksum bytes surround the entries: 46 + 7 = 53 bytes,
        // printed as 158 characters.
        EXPECT_EQ(packets[s].size(), (lengths[s] + 7) * 3 - 1) << "stream " << s + 1;
    }
}

TEST_F(SettingsApplierTest, FullApplyStepsAndWritesFiveTimesWhenTheEngineAnswersNothing) {
    record = knownRecord();
    // Even without any reply, each stream must be followed by its step and its file write. No
    // initialisation runs here, so the count is five and not seven.
    rig.engine.faults().silentCommands = sim::hw::EngineFaults::kAlways;
    feedback.foregroundAllowed = false;
    RecordingProgress progress;
    run([&](platform::System&, Objects& o) { o.applier.applyAllSettings(progress); });
    EXPECT_EQ(progress.steps, 5);
    EXPECT_EQ(progress.foregrounds, 0);
    EXPECT_EQ(lastUserWrites(), 5u);
}

TEST_F(SettingsApplierTest, FullApplyWaitsForTheEngineLockBeforeEachStream) {
    record = knownRecord();
    RecordingProgress progress;
    Micros firstStream = 0;
    run([&](platform::System& system, Objects& o) {
        // A scan holds the engine for 300 ms when the apply begins.
        LockHolder holder{&system.kernel(), &o.engine.lock, 300};
        holder.start();
        // Lets the holder take the lock first, so the apply meets a busy engine. It has to wait,
        // where a single change reports busy.
        system.kernel().sleep(1);
        o.applier.applyAllSettings(progress);
    });
    ASSERT_GT(rig.line.trace().size(), 0u);
    firstStream = rig.line.trace().packet(0).time;
    // The lock is taken at start or later and held for 300 ms, so no packet may carry an earlier
    // time.
    EXPECT_GE(firstStream, start + millis(300));
    EXPECT_EQ(progress.steps, 5);
}

}  // namespace
}  // namespace codewick::settings
