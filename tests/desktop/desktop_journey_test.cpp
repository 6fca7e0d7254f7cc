// The whole update from the PC, as a person runs it: TalvikDesktop queries the cradled
// handheld, asks for confirmation, starts the lock screen, stages the files on the card and
// lists them.
#include <gtest/gtest.h>

#include <string>

#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "tests/desktop/dialog_fixture.h"

namespace desktop::testing {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class DesktopJourneyTest : public DialogFixture {};

TEST_F(DesktopJourneyTest, StagesTheUpdateAndListsTheFiles) {
    const auto baseInstructions = pcFile(u"QXUpdate.txt");
    ASSERT_TRUE(baseInstructions);
    start();
    ASSERT_TRUE(dialog().valid());
    EXPECT_EQ(statusText(), text(kTextWelcome));
    EXPECT_EQ(inspector().text(control(kInstallButtonId)), text(kInstallCaption));
    EXPECT_EQ(inspector().text(control(platform::kIdCancel)), text(kCancelCaption));
    EXPECT_EQ(inspector().text(control(platform::kIdOk)), text(kOkCaption));
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_TRUE(visible(platform::kIdCancel));
    EXPECT_FALSE(visible(platform::kIdOk));
    EXPECT_FALSE(visible(kProgressBarId));
    const std::int32_t first = buttonLeft(kInstallButtonId);
    const std::int32_t middle = buttonLeft(platform::kIdOk);
    const std::int32_t last = buttonLeft(platform::kIdCancel);
    ASSERT_LT(first, middle);
    ASSERT_LT(middle, last);

    click(kInstallButtonId);
    sim.runFor(millis(1));
    EXPECT_EQ(statusText(), text(kTextQuerying));
    EXPECT_FALSE(visible(kInstallButtonId));
    ASSERT_TRUE(runUntilText(kTextConfirm));
    EXPECT_EQ(handheldFiles().readFile(u"\\TalvikInfoQuery.exe"), pcFile(u"TalvikInfoQuery.exe"));
    // The confirmation's Install stands where Cancel stood; Cancel in the middle.
    EXPECT_EQ(buttonLeft(platform::kIdOk), first);
    EXPECT_EQ(buttonLeft(platform::kIdCancel), middle);
    EXPECT_EQ(buttonLeft(kInstallButtonId), last);
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_TRUE(visible(platform::kIdCancel));
    EXPECT_FALSE(visible(platform::kIdOk));

    ASSERT_TRUE(clickInstallUntil(kTextStaged, seconds(120)));
    EXPECT_EQ(buttonLeft(kInstallButtonId), first);
    EXPECT_EQ(buttonLeft(platform::kIdOk), middle);
    EXPECT_EQ(buttonLeft(platform::kIdCancel), last);
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_FALSE(visible(platform::kIdCancel));
    EXPECT_FALSE(visible(kProgressBarId));

    // A pod is fitted and the firmware is current (1.1.6): the cabinet goes, the firmware not.
    EXPECT_EQ(handheldFiles().readFile(u"\\TalvikLock.exe"), pcFile(u"TalvikLock.exe"));
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 1u);
    EXPECT_EQ(cardFile(u"QXCab.cab"), pcFile(u"Codewick.CAB"));
    EXPECT_EQ(cardFile(u"NFCNAND.bin"), pcFile(u"NFCNAND.bin"));
    EXPECT_FALSE(cardFile(u"pic.HEX"));
    std::vector<std::uint8_t> instructions = *baseInstructions;
    const auto appended = bytesOf("\r\nUpdateCAB=1\r\n");
    instructions.insert(instructions.end(), appended.begin(), appended.end());
    EXPECT_EQ(cardFile(u"QXUpdate.txt"), instructions);
    EXPECT_EQ(pcFile(u"QXUpdate.txt"), instructions);

    click(kInstallButtonId);
    sim.runFor(millis(10));
    EXPECT_EQ(statusText(), text(kTextStagedFiles) + u"QXCab.cab, NFCNAND.bin.");
    EXPECT_FALSE(visible(kInstallButtonId));
    EXPECT_FALSE(visible(platform::kIdCancel));
    EXPECT_TRUE(visible(platform::kIdOk));

    // The lock screen ends at the complete status and deletes it.
    sim.runUntil([&] { return sim.handheld().running(lock::kLockProgramId).empty(); }, seconds(30));
    EXPECT_TRUE(sim.handheld().running(lock::kLockProgramId).empty());
    EXPECT_FALSE(deviceDword(u"DesktopUpdate"));

    click(platform::kIdOk);
    sim.runUntil([&] { return process->ended(); }, seconds(5));
    EXPECT_TRUE(process->ended());
    EXPECT_FALSE(dialog().valid());
}

}  // namespace
}  // namespace desktop::testing
