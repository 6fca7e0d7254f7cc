// Staging the update files on the memory card: which files go, the lines appended to the
// instruction file, the status values, and where a failure stops the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/update_status.h"
#include "desktop/append_instruction.h"
#include "desktop/connect_device.h"
#include "desktop/failure_texts.h"
#include "desktop/staged_sizes.h"
#include "desktop/update_staging.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop::testing {
namespace {

// Ends without a line break, which is why each appended line has to begin with one. It is 29 bytes
// long.
constexpr std::string_view kBaseInstructions = "[QXUpdate]\r\nImage=NFCNAND.bin";
constexpr std::uint32_t kStepCount = 12;

class StagingFixture : public DesktopFixture {
protected:
    // The three byte vectors are declared further down, but member initialisers run before the
    // constructor's body, so they are filled by now.
    StagingFixture() {
        putPcFile(u"NFCNAND.bin", osImage);
        putPcFile(u"QXUpdate.txt", kBaseInstructions);
        putPcFile(u"pic.HEX", firmware);
        putPcFile(u"Codewick.CAB", cabinet);
    }

    // Runs the staging sequence on the PC with the card folder "Storage Card"; the failure text
    // or 0.
    std::uint32_t stage(std::uint32_t picVersion, std::uint32_t installBarcode,
                        const char16_t* cardFolder = u"Storage Card") {
        // Neither 0 nor left unset: if the sequence never ran, the 99 could not pass for success.
        std::uint32_t text = 99;
        runOnPc([&](PcProgram& pc) {
            // The result is not checked here; a link that did not come up shows only in what the
            // staging returns.
            connectDevice(pc.link);
            const StagingRun run{kProgramFolder, cardFolder, picVersion, installBarcode,
                                 kStepCount};
            text = stageUpdateFiles(pc.system, pc.link, run);
            // Replaces the earlier list, so after two runs a test sees only the values of the
            // second.
            statusValues = pc.rapi.statusValues;
        });
        return text;
    }

    // The names in the card's root, in the order the file system lists them. Tests compare the
    // whole list, so a file too many fails as surely as a missing one.
    std::vector<std::u16string> cardNames() {
        std::vector<sim::fs::DirectoryEntry> entries;
        cardFiles().list(u"\\", &entries);
        std::vector<std::u16string> names;
        for (const auto& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    // The PC's copy of the instruction file. The "(missing)" text keeps an absent file apart from
    // an empty one.
    std::string instructions() {
        const auto bytes = pcFile(u"QXUpdate.txt");
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
    }

    // Three whole blocks and a few bytes: with 12 steps every block is a step.
    const std::vector<std::uint8_t> osImage = patternBytes(3 * kBlockSize + 10, 3);
    // The files differ in size and pattern, so one copied under another's name would fail the
    // content checks.
    const std::vector<std::uint8_t> firmware = patternBytes(5000, 5);
    const std::vector<std::uint8_t> cabinet = patternBytes(70000, 7);
    std::vector<std::uint32_t> statusValues;
};

// One pair of inputs with its expected outcome. A picVersion below 16 calls for the firmware
// image, and a nonzero installBarcode for the cabinet.
struct Combination {
    const char* name;
    std::uint32_t picVersion;
    std::uint32_t installBarcode;
    std::string appended;
    // The order ignores case: pic.HEX comes after NFCNAND.bin and before QXCab.cab, where plain
    // character codes would put it last.
    std::vector<std::u16string> cardFiles;  // in listing order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Combination. Without it a failing case would be printed as raw bytes.
void PrintTo(const Combination& c, std::ostream* os) {
    *os << c.name;
}

class StagingCombinationTest : public StagingFixture,
                               public ::testing::WithParamInterface<Combination> {};

TEST_P(StagingCombinationTest, StagesTheRightFilesAndLines) {
    const Combination& c = GetParam();
    EXPECT_EQ(stage(c.picVersion, c.installBarcode), 0u);
    const std::string expected = std::string(kBaseInstructions) + c.appended;
    // The lines are appended to the PC's file first and that file is then copied, so the card's
    // copy is checked against the same text below.
    EXPECT_EQ(instructions(), expected);
    EXPECT_EQ(cardNames(), c.cardFiles);
    EXPECT_EQ(cardFiles().readFile(u"\\NFCNAND.bin"), osImage);
    EXPECT_EQ(cardFiles().readFile(u"\\QXUpdate.txt"),
              std::vector<std::uint8_t>(expected.begin(), expected.end()));
    // No else branch is needed here or for the cabinet: the list of names above already proves
    // that an unwanted file is absent.
    if (c.picVersion < 16) {
        EXPECT_EQ(cardFiles().readFile(u"\\pic.HEX"), firmware);
    }
    if (c.installBarcode != 0) {
        EXPECT_EQ(cardFiles().readFile(u"\\QXCab.cab"), cabinet);
    }
    // Only the OS image reports steps: four blocks read, then complete.
    EXPECT_EQ(statusValues, (std::vector<std::uint32_t>{1, 2, 3, 4, contracts::StatusComplete}));
    // The list above is what the desktop asked for; this is what reached the handheld's registry.
    EXPECT_EQ(deviceDword(contracts::kDesktopUpdateValue), contracts::StatusComplete);
}

// 15 and 16 sit on both sides of the firmware limit. However many lines are appended, a single
// line break closes them, and with no lines nothing is added at all. The last argument turns each
// case's name into part of the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    VersionAndPod, StagingCombinationTest,
    ::testing::Values(
        Combination{"CurrentFirmwareNoPod", 16, 0, "", {u"NFCNAND.bin", u"QXUpdate.txt"}},
        Combination{"OldFirmware",
                    15,
                    0,
                    "\r\nUpdatePIC=1\r\n",
                    {u"NFCNAND.bin", u"pic.HEX", u"QXUpdate.txt"}},
        Combination{
            "Pod", 16, 1, "\r\nUpdateCAB=1\r\n", {u"NFCNAND.bin", u"QXCab.cab", u"QXUpdate.txt"}},
        // An unknown firmware version (0) is updated too. Exactly 28 bytes are appended.
        Combination{"UnknownFirmwareAndPod",
                    0,
                    1,
                    "\r\nUpdatePIC=1\r\nUpdateCAB=1\r\n",
                    {u"NFCNAND.bin", u"pic.HEX", u"QXCab.cab", u"QXUpdate.txt"}}),
    [](const ::testing::TestParamInfo<Combination>& param) { return param.param.name; });

class StagingTest : public StagingFixture {};

// Each line is 13 bytes with its leading line break, and the closing break adds 2: 13 + 13 + 2 =
// 28.
TEST_F(StagingTest, BothOptionalFilesAppendExactly28Bytes) {
    ASSERT_EQ(stage(15, 1), 0u);
    const std::string appended = instructions().substr(kBaseInstructions.size());
    EXPECT_EQ(appended.size(), 28u);
    EXPECT_EQ(appended, "\r\nUpdatePIC=1\r\nUpdateCAB=1\r\n");
}

// The staging changes the PC's own file and does not restore it, so the second run starts from 29
// + 28 bytes and ends at 85. The break that closes the first run and the one that opens the second
// leave an empty line between them. The card's file is replaced, not extended, so it matches the
// PC's again.
TEST_F(StagingTest, SecondRunAppendsTheLinesAgain) {
    ASSERT_EQ(stage(15, 1), 0u);
    ASSERT_EQ(stage(15, 1), 0u);
    const std::string twice =
        std::string(kBaseInstructions) +
        "\r\nUpdatePIC=1\r\nUpdateCAB=1\r\n\r\nUpdatePIC=1\r\nUpdateCAB=1\r\n";
    EXPECT_EQ(instructions(), twice);
    EXPECT_EQ(cardFiles().readFile(u"\\QXUpdate.txt"),
              std::vector<std::uint8_t>(twice.begin(), twice.end()));
}

TEST_F(StagingTest, FilesLandInTheCardFolderTheDeviceNames) {
    // Only the name under which the handheld mounts the card changes. The card's own file system
    // still has its files at the root, so the content is read there, while the mounted path is
    // checked through the handheld's view.
    devices().card.setFolder(u"SD Card");
    ASSERT_EQ(stage(16, 0, u"SD Card"), 0u);
    EXPECT_EQ(cardFiles().readFile(u"\\NFCNAND.bin"), osImage);
    std::uint32_t attributes = 0;
    EXPECT_EQ(sim.handheld().mountedFiles().attributes(u"\\SD Card\\NFCNAND.bin", &attributes),
              platform::kErrorSuccess);
}

// One missing file, the inputs, and the state the stopped run must leave behind on both machines.
struct Failure {
    const char* name;
    const char16_t* missing;  // removed from the program folder first
    std::uint32_t picVersion;
    std::uint32_t installBarcode;
    std::uint32_t text;
    std::string instructions;  // the program folder's instruction file afterwards
    std::vector<std::u16string> cardFiles;
};

void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name;
}

class StagingFailureTest : public StagingFixture, public ::testing::WithParamInterface<Failure> {};

TEST_P(StagingFailureTest, FailedStepStopsTheRunAndKeepsWhatWasDone) {
    const Failure& c = GetParam();
    // The fixture's constructor has put all four files in place, so this is the only one absent.
    pcFiles().remove(std::u16string(kProgramFolder) + c.missing);
    EXPECT_EQ(stage(c.picVersion, c.installBarcode), c.text);
    // Opening the missing file, even for appending, must not create it.
    EXPECT_FALSE(pcFile(c.missing).has_value());
    EXPECT_EQ(instructions(), c.instructions);
    EXPECT_EQ(cardNames(), c.cardFiles);
    // Status values come only with the OS image, the last file staged. Every case here fails
    // before its first block, so the value must not exist at all.
    EXPECT_FALSE(deviceDword(contracts::kDesktopUpdateValue).has_value());
}

// Together the cases pin the order of the run: firmware image, its line, cabinet, its line, the
// instruction file, and the OS image last. So without the cabinet the firmware line is there but
// the closing line break is not, and without the OS image the instruction file is already on the
// card.
INSTANTIATE_TEST_SUITE_P(
    MissingFiles, StagingFailureTest,
    ::testing::Values(
        // A missing firmware image is not staged empty: the run stops at its copy.
        Failure{
            "NoFirmware", u"pic.HEX", 15, 1, kTextCopyFailed, std::string(kBaseInstructions), {}},
        // The firmware line stays when the cabinet then fails.
        Failure{"NoCabinet",
                u"Codewick.CAB",
                15,
                1,
                kTextCopyFailed,
                std::string(kBaseInstructions) + "\r\nUpdatePIC=1",
                {u"pic.HEX"}},
        // An instruction file is never made from the appended lines alone.
        Failure{
            "NoInstructions", u"QXUpdate.txt", 15, 0, kTextDeviceFailed, "(missing)", {u"pic.HEX"}},
        Failure{"NoOsImage",
                u"NFCNAND.bin",
                16,
                0,
                kTextCopyFailed,
                std::string(kBaseInstructions),
                {u"QXUpdate.txt"}}),
    [](const ::testing::TestParamInfo<Failure>& param) { return param.param.name; });

TEST_F(StagingTest, LinkLostDuringTheOsImageNeverReportsComplete) {
    // The limit is smaller than the image's three blocks and 10 bytes, so the link is lost before
    // the copy can finish.
    cradle().unplugAfterBytes(2 * kBlockSize);
    EXPECT_EQ(stage(16, 0), kTextCopyFailed);
    // The device keeps the last step that reached it; the lock screen ends by its own time-out.
    EXPECT_EQ(statusValues, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(deviceDword(contracts::kDesktopUpdateValue), 1u);
}

// The firmware image and the cabinet lie in the same folder throughout, yet their 5000 and 70000
// bytes must not enter the sum.
TEST_F(StagingTest, StagedSizeCountsTheOsImageAndInstructionsOnly) {
    struct Case {
        const char* name;
        const char16_t* missing;
        bool emptyImage;
        bool ok;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"both there", nullptr, false, true, 3 * kBlockSize + 10 + kBaseInstructions.size()},
        {"no OS image", u"NFCNAND.bin", false, false, 0},
        // An empty OS image is no update: as if it were missing.
        {"empty OS image", nullptr, true, false, 0},
        {"no instructions", u"QXUpdate.txt", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written afresh for each case, because the case before may have removed or
        // emptied one.
        putPcFile(u"NFCNAND.bin", c.emptyImage ? std::vector<std::uint8_t>{} : osImage);
        putPcFile(u"QXUpdate.txt", kBaseInstructions);
        if (c.missing != nullptr) {
            pcFiles().remove(std::u16string(kProgramFolder) + c.missing);
        }
        // Starts as the opposite of what is expected, and the size as 77, so a call that sets
        // neither fails. In particular, a refusal has to set the size to 0.
        bool ok = !c.ok;
        std::uint64_t bytes = 77;
        runOnPc([&](PcProgram& pc) { ok = sumStagedSizes(pc.system, kProgramFolder, &bytes); });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(bytes, c.bytes);
        if (c.missing != nullptr) {
            EXPECT_FALSE(pcFile(c.missing).has_value());  // not created
        }
    }
}

TEST_F(StagingTest, InstructionLineFailsOnAReadOnlyFile) {
    pcFiles().setReadOnly(std::u16string(kProgramFolder) + u"QXUpdate.txt", true);
    bool appended = true;
    runOnPc([&](PcProgram& pc) {
        appended = appendInstruction(pc.system, kProgramFolder, "\r\nUpdatePIC=1");
    });
    EXPECT_FALSE(appended);
    EXPECT_EQ(instructions(), kBaseInstructions);
    // In a whole run the firmware image is copied first and then its line fails, which gives the
    // same text as a missing instruction file.
    EXPECT_EQ(stage(15, 0), kTextDeviceFailed);
}

}  // namespace
}  // namespace desktop::testing
