// The desktop's remote operations over the cradle link: connecting, copying with progress and
// status steps, starting device programs, and the device registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contracts/update_status.h"
#include "desktop/connect_device.h"
#include "desktop/copy_file_to_device.h"
#include "desktop/device_registry.h"
#include "desktop/start_device_program.h"
#include "sim/link/cradle_link.h"
#include "sim/machines/process.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop::testing {
namespace {

using sim::link::RapiCall;
using sim::registry::RegistryRoot;

// Builds the status list a copy should record: 1 up to `last`, then the end status. `countingTo(5,
// StatusComplete)` gives 1, 2, 3, 4, 5 and then the complete status; with `last` 0 only the end
// status remains.
std::vector<std::uint32_t> countingTo(std::uint32_t last, std::uint32_t end) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t v = 1; v <= last; ++v) {
        values.push_back(v);
    }
    values.push_back(end);
    return values;
}

// The tests share one pattern: `runOnPc` runs the body as a PC program and returns once the
// simulation is idle, so locals captured by reference hold their final values when the checks
// after it run. The link and the recorders live only as long as that program, so what is needed
// later is copied out inside the body.
class DeviceLinkTest : public DesktopFixture {};

TEST_F(DeviceLinkTest, ConnectsToTheCradledHandheld) {
    // Both locals start at values the checks below reject, so a body that never ran cannot pass.
    LinkResult result = LinkResult::NotConnected;
    std::uint32_t uninits = 9;
    runOnPc([&](PcProgram& pc) {
        // A new link reports NotConnected until `connectDevice` has run; afterwards it keeps the
        // outcome that call returned.
        EXPECT_EQ(pc.link.status(), LinkResult::NotConnected);
        result = connectDevice(pc.link);
        uninits = pc.rapi.uninits;
        EXPECT_EQ(pc.link.status(), result);
    });
    EXPECT_EQ(result, LinkResult::Connected);
    EXPECT_EQ(uninits, 0u);
}

TEST_F(DeviceLinkTest, NoAnswerWithinTwoSecondsFailsAndUninitialises) {
    // With the handheld out of the cradle before the attempt, nothing ends the wait but the
    // timeout.
    cradle().uncradle();
    LinkResult result = LinkResult::Connected;
    std::uint32_t waited = 0, uninits = 0;
    std::int32_t nextInit = platform::rapi::kAlreadyInitialized;
    runOnPc([&](PcProgram& pc) {
        const std::uint32_t start = pc.system.kernel().tickCount();
        result = connectDevice(pc.link);
        waited = pc.system.kernel().tickCount() - start;
        // Read before the extra initialisation below, so the balancing `CeRapiUninit` there is not
        // counted against `connectDevice`.
        uninits = pc.rapi.uninits;
        // The link was really let go: a new attempt may start.
        platform::rapi::RapiInit init;
        // `CeRapiInitEx` expects the caller to fill in the structure's size first.
        init.size = platform::rapi::kRapiInitSize;
        nextInit = pc.rapi.CeRapiInitEx(&init);
        pc.rapi.CeRapiUninit();
    });
    EXPECT_EQ(result, LinkResult::ConnectFailed);
    // The PC's tick count runs on simulated time, so the wait can be compared exactly instead of
    // with a tolerance.
    EXPECT_EQ(waited, kConnectTimeoutMs);
    EXPECT_EQ(uninits, 1u);
    EXPECT_TRUE(platform::rapi::succeeded(nextInit));
}

TEST_F(DeviceLinkTest, AttemptThatEndsInFailureUninitialises) {
    // Here the initialisation is accepted and the connection attempt itself ends in an error. That
    // is a different path from the timeout, but it must release the initialisation once all the
    // same.
    cradle().failCall(RapiCall::Connect, 1, platform::kErrorNotReady);
    LinkResult result = LinkResult::Connected;
    std::uint32_t uninits = 0;
    runOnPc([&](PcProgram& pc) {
        result = connectDevice(pc.link);
        uninits = pc.rapi.uninits;
    });
    EXPECT_EQ(result, LinkResult::ConnectFailed);
    EXPECT_EQ(uninits, 1u);
}

TEST_F(DeviceLinkTest, InitialisationThatIsRefusedIsNoConnection) {
    // The refusal comes from `CeRapiInitEx` itself, before any attempt is under way. The caller
    // still sees the same ConnectFailed as for a failed attempt.
    cradle().failCall(RapiCall::InitEx, 1, platform::kErrorNotReady);
    LinkResult result = LinkResult::Connected;
    runOnPc([&](PcProgram& pc) { result = connectDevice(pc.link); });
    EXPECT_EQ(result, LinkResult::ConnectFailed);
}

// A repeated query ends the earlier connection and makes a new one: the earlier one may have
// died with the cradle since, and only a new attempt finds out.
TEST_F(DeviceLinkTest, RepeatedQueryMakesTheConnectionAgain) {
    struct Case {
        const char* name;
        bool cradledForTheSecond;
        LinkResult second;
        std::uint32_t secondWaitMs;
    };
    // The simulation keeps the delay in microseconds while the program's clock counts
    // milliseconds, and the division drops any remainder: 1500 microseconds would count as 1.
    const std::uint32_t delayMs =
        static_cast<std::uint32_t>(cradle().connectDelay() / sim::kernel::kMicrosPerMilli);
    const Case cases[] = {
        {"cradled", true, LinkResult::Connected, delayMs},
        {"out of the cradle", false, LinkResult::ConnectFailed, kConnectTimeoutMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one simulation, and a case may leave the handheld out of the cradle, so
        // each one puts it back first.
        cradle().cradle();
        LinkResult first = LinkResult::NotConnected, second = LinkResult::NotConnected;
        std::uint32_t secondWait = 0;
        std::int32_t secondInit = -1;
        std::uint32_t uninits = 0;
        runOnPc([&](PcProgram& pc) {
            first = connectDevice(pc.link);
            if (!c.cradledForTheSecond) {
                // Pulled out between the two calls, so the link still holds a Connected result
                // that is no longer true. The second call must not rely on it.
                cradle().uncradle();
            }
            const std::uint32_t start = pc.system.kernel().tickCount();
            second = connectDevice(pc.link);
            secondWait = pc.system.kernel().tickCount() - start;
            secondInit = pc.rapi.lastInitResult;
            uninits = pc.rapi.uninits;
        });
        EXPECT_EQ(first, LinkResult::Connected);
        EXPECT_EQ(second, c.second);
        // The second attempt is a new one, not "already initialised".
        EXPECT_EQ(secondInit, platform::rapi::kSOk);
        // In the cradle the second call waits the full connect delay again, which shows it did not
        // reuse the first connection. Out of the cradle it waits out the timeout.
        EXPECT_EQ(secondWait, c.secondWaitMs);
        // Ending the first connection accounts for one uninitialise. When the second attempt fails
        // it releases its own initialisation too, which makes two.
        EXPECT_EQ(uninits, c.cradledForTheSecond ? 1u : 2u);
    }
}

TEST_F(DeviceLinkTest, WithoutAConnectionCopyAndStartGiveTheLinkStatus) {
    // The source exists on the PC, so the results below can only come from the state of the link
    // and not from a missing file.
    putPcFile(u"a.bin", "abc");
    cradle().uncradle();
    std::vector<LinkResult> results;
    runOnPc([&](PcProgram& pc) {
        const std::u16string source = std::u16string(kProgramFolder) + u"a.bin";
        // The first pair of calls comes before any connection attempt and the second pair after a
        // failed one. Both operations hand back the link's own status, so a caller can tell the
        // two situations apart.
        results.push_back(copyFileToDevice(pc.link, source.c_str(), u"\\a.bin", 0));
        results.push_back(startDeviceProgram(pc.link, u"\\a.bin"));
        connectDevice(pc.link);
        results.push_back(copyFileToDevice(pc.link, source.c_str(), u"\\a.bin", 0));
        results.push_back(startDeviceProgram(pc.link, u"\\a.bin"));
        // The copy stops before it sets up the progress range, so the bar is left alone when there
        // is no link.
        EXPECT_EQ(pc.progress.rangesSet(), 0u);
    });
    EXPECT_EQ(results,
              (std::vector<LinkResult>{LinkResult::NotConnected, LinkResult::NotConnected,
                                       LinkResult::ConnectFailed, LinkResult::ConnectFailed}));
    EXPECT_FALSE(handheldFiles().exists(u"\\a.bin"));
}

TEST_F(DeviceLinkTest, CopiesInBlocksWithProgressAndStatusSteps) {
    // `range` is the number of whole blocks in the file, but at least 1, and `progressSteps` is
    // one step for each block written plus a final one. 300 KiB holds one whole block and a
    // remainder: range 1, two writes, three steps.
    struct Case {
        const char* name;
        std::uint32_t size;
        std::uint32_t steps;
        std::uint16_t range;
        std::uint32_t progressSteps;
        std::vector<std::uint32_t> statusValues;
        std::vector<std::uint32_t> writeSizes;  // checked when given
    };
    // The status interval is the whole blocks divided by `steps`, but at least 1. For 100 blocks
    // and 12 steps it is 8, so blocks 8, 16 and so on to 96 give 1 to 12, and the last four blocks
    // add none. For 5 blocks the division gives 0, so each block counts. With `steps` 0 no status
    // is written, not even the final one.
    const std::vector<Case> cases = {
        // One zero-byte block, then the final step.
        {"empty", 0, 0, 1, 2, {}, {0}},
        {"300 KiB", 300 * 1024, 0, 1, 3, {}, {kBlockSize, 300 * 1024 - kBlockSize}},
        // stepEvery 8: 1 to 12 during the copy.
        {"100 blocks",
         100 * kBlockSize,
         12,
         100,
         101,
         countingTo(12, contracts::StatusComplete),
         {}},
        // stepEvery 1.
        {"5 blocks", 5 * kBlockSize, 12, 5, 6, countingTo(5, contracts::StatusComplete), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> source = patternBytes(c.size);
        putPcFile(u"source.bin", source);
        LinkResult result = LinkResult::NotConnected;
        RecordingProgress progress;
        std::vector<std::uint32_t> statusValues, writeSizes;
        runOnPc([&](PcProgram& pc) {
            connectDevice(pc.link);
            const std::u16string from = std::u16string(kProgramFolder) + u"source.bin";
            result = copyFileToDevice(pc.link, from.c_str(), u"\\Storage Card\\copy.bin", c.steps);
            progress = pc.progress;
            statusValues = pc.rapi.statusValues;
            writeSizes = pc.rapi.writeSizes;
            // The link holds both file handles during a copy, and neither may stay behind when it
            // returns.
            EXPECT_FALSE(pc.link.localFile.valid());
            EXPECT_FALSE(pc.link.deviceFile.valid());
        });
        EXPECT_EQ(result, LinkResult::CopyDone);
        // The card's file system has the card folder as its root, so `\Storage Card\copy.bin` on
        // the handheld is `\copy.bin` here. The file stays between cases, so the 5-block copy over
        // the 100-block one also shows that an existing target is replaced and not just
        // overwritten at its start.
        EXPECT_EQ(cardFiles().readFile(u"\\copy.bin"), source);
        EXPECT_EQ(progress.low(), 0);
        EXPECT_EQ(progress.high(), c.range);
        EXPECT_EQ(progress.step(), 1);
        EXPECT_EQ(progress.steps(), c.progressSteps);
        // The recorder does not stop at the top of the range: for 300 KiB the position ends at 3
        // although the high end is 1.
        EXPECT_EQ(progress.position(), static_cast<std::int32_t>(c.progressSteps));
        EXPECT_EQ(statusValues, c.statusValues);
        if (!c.writeSizes.empty()) {
            EXPECT_EQ(writeSizes, c.writeSizes);
        }
        if (!c.statusValues.empty()) {
            // The recorded calls show what was asked; this reads the handheld's own registry to
            // show that the last status arrived there.
            EXPECT_EQ(deviceDword(contracts::kDesktopUpdateValue), contracts::StatusComplete);
        }
    }
}

// Sources that must exist and keep their size; a 32-bit count cannot carry 4 GiB. A copy with
// status steps (the OS image, whose end status tells the lock screen the update is on the card)
// refuses an empty source as it refuses a missing one.
TEST_F(DeviceLinkTest, SourceThatIsMissingEmptyTooLargeOrShrinkingFailsTheCopy) {
    // `reportedHighHalf` is the upper 32 bits of the size the copy is told, and `missingBytes` is
    // how far that size lies beyond the real end of the file. Early refusals expect an empty
    // `statusValues`: a failed status is written only once the copy has begun.
    struct Case {
        const char* name;
        bool present;
        std::uint32_t size;
        std::uint32_t reportedHighHalf;
        std::uint32_t missingBytes;
        std::vector<std::uint32_t> statusValues;
        std::vector<std::uint32_t> writeSizes;
    };
    const Case cases[] = {
        // Not created on the PC, and no device file made.
        {"missing", false, 0, 0, 0, {}, {}},
        {"empty", true, 0, 0, 0, {}, {}},
        // 4 GiB + 2 blocks: refused before a byte moves.
        {"4 GiB or more", true, 2 * kBlockSize, 1, 0, {}, {}},
        // The file ends 1000 bytes before its size: the zero-byte read ends the copy.
        {"shrank", true, 2 * kBlockSize, 0, 1000, {1, 2, contracts::StatusFailed},
         {kBlockSize, kBlockSize}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go before each case, so neither the source nor a partial copy from the case
        // before can decide the result.
        pcFiles().remove(std::u16string(kProgramFolder) + u"image.bin");
        cardFiles().remove(u"\\image.bin");
        if (c.present) {
            putPcFile(u"image.bin", patternBytes(c.size));
        }
        LinkResult result = LinkResult::CopyDone;
        std::vector<std::uint32_t> statusValues, writeSizes;
        runOnPc([&](PcProgram& pc) {
            // The file service is made anew for each run, so its alterations are set here, before
            // the copy asks for the size. With a high half of 1, code that looked only at the low
            // half would see an ordinary two-block file and copy it.
            pc.files.reportedHighHalf = c.reportedHighHalf;
            pc.files.missingBytes = c.missingBytes;
            connectDevice(pc.link);
            const std::u16string from = std::u16string(kProgramFolder) + u"image.bin";
            result = copyFileToDevice(pc.link, from.c_str(), u"\\Storage Card\\image.bin", 12);
            statusValues = pc.rapi.statusValues;
            writeSizes = pc.rapi.writeSizes;
        });
        EXPECT_EQ(result, LinkResult::CopyFailed);
        EXPECT_EQ(statusValues, c.statusValues);
        // In the shrinking case both stored blocks are whole, so two full writes go out before the
        // third read returns nothing. Two blocks over 12 steps give an interval of 1, hence
        // statuses 1 and 2 before the failure.
        EXPECT_EQ(writeSizes, c.writeSizes);
        EXPECT_EQ(pcFile(u"image.bin").has_value(), c.present);
        if (c.size == 0) {
            EXPECT_FALSE(cardFiles().exists(u"\\image.bin"));
        }
    }
}

TEST_F(DeviceLinkTest, UnplugMidCopyFailsAndLeavesThePartialFile) {
    const std::vector<std::uint8_t> source = patternBytes(10 * kBlockSize);
    putPcFile(u"NFCNAND.bin", source);
    // The limit falls inside the fourth block, so three blocks complete and the next write is cut
    // off. Ten blocks over 12 steps give a status for each block, which makes the last completed
    // block visible in the registry.
    cradle().unplugAfterBytes(3 * kBlockSize + 4096);
    LinkResult result = LinkResult::CopyDone;
    std::vector<std::uint32_t> statusValues;
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        const std::u16string from = std::u16string(kProgramFolder) + u"NFCNAND.bin";
        result = copyFileToDevice(pc.link, from.c_str(), u"\\Storage Card\\NFCNAND.bin", 12);
        statusValues = pc.rapi.statusValues;
    });
    EXPECT_EQ(result, LinkResult::CopyFailed);
    // Steps 1 to 3 reached the device; the failed status cannot, with the link gone.
    EXPECT_EQ(statusValues, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(deviceDword(contracts::kDesktopUpdateValue), 3u);
    const auto onCard = cardFiles().readFile(u"\\NFCNAND.bin");
    ASSERT_TRUE(onCard.has_value());
    // Besides showing that the copy is partial, this guards the next line: `std::equal` with three
    // iterators reads as many source bytes as the card file has.
    ASSERT_LT(onCard->size(), source.size());
    EXPECT_TRUE(std::equal(onCard->begin(), onCard->end(), source.begin()));
}

// A handheld program that only leaves a mark that it ran there.
std::uint32_t markStarted(platform::System& system) {
    platform::RegKey key;
    system.registry().createKey(platform::kHKeyLocalMachine, u"Software\\Probe", &key, nullptr);
    // The registry takes the double word as raw bytes, lowest first, so this is the number 1.
    const std::uint8_t one[4] = {1, 0, 0, 0};
    system.registry().setValue(key, u"Started", platform::kRegDword, one, 4);
    system.registry().closeKey(key);
    return 0;
}

TEST_F(DeviceLinkTest, StartsTheCopiedProgramOnTheHandheld) {
    // The name links the two halves: the image written to `Marker.exe` carries "marker", and the
    // simulation runs the function registered under it when that file is started.
    sim.programs().add({"marker", &markStarted});
    putPcFile(u"Marker.exe", sim::machines::makeProgramImage("marker"));
    std::vector<LinkResult> results;
    platform::rapi::ProcessInformation information{};
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        const std::u16string from = std::u16string(kProgramFolder) + u"Marker.exe";
        results.push_back(copyFileToDevice(pc.link, from.c_str(), u"\\Marker.exe", 0));
        results.push_back(startDeviceProgram(pc.link, u"\\Marker.exe"));
        // Taken before the next start, which uses the same link and could change it.
        information = pc.link.processInformation;
        results.push_back(startDeviceProgram(pc.link, u"\\Missing.exe"));
    });
    EXPECT_EQ(results, (std::vector<LinkResult>{LinkResult::CopyDone, LinkResult::ProcessStarted,
                                                LinkResult::ProcessFailed}));
    EXPECT_NE(information.processId, 0u);
    EXPECT_TRUE(information.process.valid());
    // One process in total: the program ran on the handheld, and the failed start of `Missing.exe`
    // left nothing behind.
    ASSERT_EQ(sim.handheld().processes().size(), 1u);
    EXPECT_EQ(sim.handheld().processes()[0]->program().id, "marker");
    EXPECT_EQ(sim.handheld().registry().getDword(RegistryRoot::kLocalMachine, u"Software\\Probe",
                                                 u"Started"),
              1u);
}

TEST_F(DeviceLinkTest, FactsReadOnlyAsTheirOwnTypeAndSize) {
    auto& registry = sim.handheld().registry();
    const auto root = RegistryRoot::kLocalMachine;
    registry.setDword(root, contracts::kFactsKey, u"BootVersion", 10);
    // The value needs 33 bits, so a read that lost the upper half would give 0x23456789 and fail
    // the comparison.
    registry.setQword(root, contracts::kFactsKey, u"SDSize", 0x123456789ull);
    registry.setDword(root, contracts::kFactsKey, u"SDFreeSpace", 5);     // a double word
    registry.setQword(root, contracts::kFactsKey, u"InstallBarcode", 1);  // a quad word
    const std::uint8_t four[4] = {1, 0, 0, 0};
    registry.setValue(root, contracts::kFactsKey, u"SDResult", platform::kRegBinary, four);
    // `quad` chooses the reader, not the stored type. `BootVersion` is therefore read both ways:
    // as a double word it gives 10, as a quad word it must fail rather than be widened.
    struct Case {
        const char16_t* name;
        bool quad;
        LinkResult result;
        std::uint64_t value;
    };
    const Case cases[] = {
        {u"BootVersion", false, LinkResult::RegistryDone, 10},
        {u"SDSize", true, LinkResult::RegistryDone, 0x123456789ull},
        {u"SDFreeSpace", true, LinkResult::RegistryFailed, 0},
        {u"InstallBarcode", false, LinkResult::RegistryFailed, 0},
        {u"SDResult", false, LinkResult::RegistryFailed, 0},  // 4 bytes, but not a double word
        {u"BootVersion", true, LinkResult::RegistryFailed, 0},
        {u"InfoDone", false, LinkResult::RegistryFailed, 0},  // missing
    };
    std::vector<LinkResult> results;
    std::vector<std::uint64_t> values;
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        for (const Case& c : cases) {
            if (c.quad) {
                std::uint64_t value = 0;
                results.push_back(readDeviceQword(pc.link, c.name, &value));
                values.push_back(value);
            } else {
                std::uint32_t value = 0;
                results.push_back(readDeviceDword(pc.link, c.name, &value));
                values.push_back(value);
            }
        }
    });
    // An assertion that fails inside `runOnPc` leaves only that function, so the test goes on with
    // empty vectors. This stops it before they are indexed.
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i], cases[i].result);
        // The output is compared only after a successful read; what a failed one leaves there is
        // not checked.
        if (cases[i].result == LinkResult::RegistryDone) {
            EXPECT_EQ(values[i], cases[i].value);
        }
    }
}

TEST_F(DeviceLinkTest, StringsAreCutToTheDestinationAndOddSizesFail) {
    auto& registry = sim.handheld().registry();
    const auto root = RegistryRoot::kLocalMachine;
    const char16_t key[] = u"Drivers\\Builtin\\Battery";
    registry.setString(root, key, u"PICVersion", u"1.1.5");
    registry.setString(root, key, u"Long", u"1.1.5 and then some");
    registry.setValue(root, key, u"Empty", platform::kRegSz, {});
    // Three bytes cannot be a whole number of 16-bit characters.
    const std::uint8_t odd[3] = {'1', 0, '.'};
    registry.setValue(root, key, u"Odd", platform::kRegSz, odd);
    struct Case {
        const char16_t* key;
        const char16_t* name;
        LinkResult result;
        std::u16string text;  // the 12-byte destination afterwards, as 6 characters
    };
    const std::u16string untouched(6, u'#');
    // The destination takes 12 bytes, or 6 characters. "1.1.5" and its terminator fit exactly,
    // while the longer text is cut after "1.1.5 " and gets no terminator, so a caller must not
    // count on one. The explicit length 6 keeps the terminator in the expected string.
    const Case cases[] = {
        {key, u"PICVersion", LinkResult::RegistryDone, std::u16string(u"1.1.5\0", 6)},
        {key, u"Long", LinkResult::RegistryDone, u"1.1.5 "},
        {key, u"Empty", LinkResult::RegistryDone, untouched},
        {key, u"Odd", LinkResult::RegistryFailed, untouched},
        {key, u"Missing", LinkResult::RegistryFailed, untouched},
        {u"Drivers\\Nowhere", u"PICVersion", LinkResult::RegistryFailed, untouched},
    };
    std::vector<LinkResult> results;
    std::vector<std::u16string> texts;
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        for (const Case& c : cases) {
            // Six marks and a terminator. Only 12 bytes are offered to the reader, so the seventh
            // character lies outside its reach.
            char16_t destination[7] = u"######";
            results.push_back(readDeviceString(pc.link, c.key, c.name, destination, 12));
            texts.emplace_back(destination, 6);
        }
    });
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i], cases[i].result);
        EXPECT_EQ(texts[i], cases[i].text);
    }
}

TEST_F(DeviceLinkTest, StatusIsWrittenAndFactsAreCleared) {
    auto& registry = sim.handheld().registry();
    const auto root = RegistryRoot::kLocalMachine;
    const char16_t* const facts[] = {u"BootVersion", u"SDResult",       u"SDSize",
                                     u"SDFreeSpace", u"InstallBarcode", u"InfoDone"};
    // Clearing goes by name, not by type, so a double word will do even for facts that are
    // otherwise quad words.
    for (const char16_t* name : facts) {
        registry.setDword(root, contracts::kFactsKey, name, 7);
    }
    // A neighbour in the same key that must survive: the facts are deleted one by one, not by
    // removing the key.
    registry.setDword(root, contracts::kFactsKey, u"Other", 7);
    LinkResult written = LinkResult::RegistryFailed;
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        clearDeviceFacts(pc.link);
        written = writeUpdateStatus(pc.link, 42);
    });
    EXPECT_EQ(written, LinkResult::RegistryDone);
    for (const char16_t* name : facts) {
        EXPECT_FALSE(deviceDword(name).has_value());
    }
    EXPECT_EQ(deviceDword(u"Other"), 7u);
    EXPECT_EQ(deviceDword(contracts::kDesktopUpdateValue), 42u);
}

TEST_F(DeviceLinkTest, StatusWriteFailsWithoutTheLink) {
    LinkResult written = LinkResult::RegistryDone;
    runOnPc([&](PcProgram& pc) {
        connectDevice(pc.link);
        // Pulled out after a successful connection, so the failure shows up in the registry call
        // itself. The result is RegistryFailed, unlike a copy or start without a connection, which
        // returns the link's status.
        cradle().uncradle();
        written = writeUpdateStatus(pc.link, 500);
        clearDeviceFacts(pc.link);  // ignores its failures
    });
    EXPECT_EQ(written, LinkResult::RegistryFailed);
    // Read straight from the handheld's registry, which needs no link, to show that the status did
    // not arrive.
    EXPECT_FALSE(deviceDword(contracts::kDesktopUpdateValue).has_value());
}

}  // namespace
}  // namespace desktop::testing
