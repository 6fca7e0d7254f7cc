// The installer's edge cases, each through the operator on both machines in virtual time: the
// language module, the device's facts and how they are judged, the firmware version, a query
// that never finishes, failures before and after each program start, and the mended faults
// (a code that is no plain code, a second press while a worker runs, missing update files).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "sim/link/rapi_call.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/operator.h"
#include "tests/desktop/dialog_fixture.h"

namespace desktop::testing {
namespace {

using sim::link::RapiCall;

// A device program that ends at once, leaving nothing: stands in for TalvikInfoQuery that never
// answers, or for TalvikLock where a test reads the status the lock screen would delete.
constexpr char kIdleProgramId[] = "idle-program";
std::uint32_t idleMain(platform::System&) {
    return 0;
}

class DesktopEdgeTest : public DialogFixture {
protected:
    DesktopEdgeTest() { sim.programs().add({kIdleProgramId, &idleMain}); }

    void replaceDeviceProgram(std::u16string_view pcName) {
        pcFiles().writeFile(pcPath(pcName), sim::machines::makeProgramImage(kIdleProgramId));
    }
    std::uint64_t stagedBytes() {
        return pcFile(u"NFCNAND.bin")->size() + pcFile(u"QXUpdate.txt")->size();
    }
    // Runs from the start to the confirmation screen; false when it does not get there.
    bool toConfirmation() {
        start();
        return dialog().valid() && clickInstallUntil(kTextConfirm);
    }
    std::optional<std::uint32_t> updateStatus() { return deviceDword(u"DesktopUpdate"); }
    bool onlyOkVisible() {
        return visible(platform::kIdOk) && !visible(kInstallButtonId) &&
               !visible(platform::kIdCancel) && !visible(kProgressBarId);
    }
};

// --- The language module ---

TEST_F(DesktopEdgeTest, CodeDeuShowsTheGermanModule) {
    start(u"DEU");
    ASSERT_TRUE(dialog().valid());
    EXPECT_EQ(statusText(), text(kTextWelcome, kOSStringDEU));
    EXPECT_EQ(inspector().text(control(kInstallButtonId)), text(kInstallCaption, kOSStringDEU));
    EXPECT_NE(text(kTextWelcome, kOSStringDEU), text(kTextWelcome));
}

TEST_F(DesktopEdgeTest, EmptyCommandLineShowsTheEnglishModule) {
    start(u"");
    ASSERT_TRUE(dialog().valid());
    EXPECT_EQ(statusText(), text(kTextWelcome));
}

// The dialog's background is the language module's picture, drawn when the dialog is painted:
// a blue gradient, darker on the left, in place of the plain dialog colour.
TEST_F(DesktopEdgeTest, PaintingDrawsTheModulesBackgroundPicture) {
    start(u"");
    ASSERT_TRUE(dialog().valid());
    sim.runUntilIdle(seconds(5));
    const sim::ui::gdi::Surface* surface = sim.pc().windows().surfaceOf(dialog());
    ASSERT_NE(surface, nullptr);
    const std::uint32_t plain = sim.pc().windows().display().profile().dialogColor;
    const int middle = surface->height() / 2;
    const std::uint32_t left = surface->pixel(2, middle);
    const std::uint32_t right = surface->pixel(surface->width() - 3, middle);
    EXPECT_NE(left, plain);
    EXPECT_NE(right, plain);
    EXPECT_NE(left, right);
    // Blue above red and green on both sides, and lighter to the right.
    EXPECT_GT(left & 0xFF, (left >> 16) & 0xFF);
    EXPECT_GT(right & 0xFF, left & 0xFF);
}

// A module that cannot be loaded ends the program silently. A code that is no plain code is
// treated the same, even when a module of the pasted name exists.
class UnloadableModuleTest : public DesktopEdgeTest,
                             public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(UnloadableModuleTest, EndsWithoutAnyWindow) {
    static const sim::machines::LibraryImage traversal{u"OSString..\\..\\x.dll", {}, &kOSStringENU};
    static const sim::machines::LibraryImage longCode{u"OSStringENUENUENU.dll", {}, &kOSStringENU};
    static const sim::machines::LibraryImage spaced{u"OSStringEN U.dll", {}, &kOSStringENU};
    sim.pc().addLibrary(traversal);
    sim.pc().addLibrary(longCode);
    sim.pc().addLibrary(spaced);
    start(GetParam());
    sim.runUntil([&] { return process->ended(); }, seconds(5));
    EXPECT_TRUE(process->ended());
    EXPECT_TRUE(inspector().topLevelWindows().empty());
    EXPECT_TRUE(inspector().messageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, UnloadableModuleTest,
                         ::testing::Values(u"FRA", u"..\\..\\x", u"ENUENUENU", u"EN U"));

// --- Judging the facts ---

struct NoCardCase {
    const char16_t* bootLoader;
    std::uint32_t text;
};

class NoCardTest : public DesktopEdgeTest, public ::testing::WithParamInterface<NoCardCase> {};

TEST_P(NoCardTest, ShowsInstallAgainAndRepeatsTheWholeQuery) {
    devices().card.remove();
    devices().ioControls.setBootLoaderVersion(GetParam().bootLoader);
    start();
    ASSERT_TRUE(clickInstallUntil(GetParam().text));
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_TRUE(visible(platform::kIdCancel));
    EXPECT_EQ(handheldStarts(infoquery::kInfoQueryProgramId), 1u);
    const std::uint32_t connections = sim.cradleLink().connectionsMade();

    // The card is back: a new press connects, copies and starts the query again.
    devices().card.insert();
    handheldFiles().remove(u"\\TalvikInfoQuery.exe");
    ASSERT_TRUE(clickInstallUntil(kTextConfirm));
    EXPECT_EQ(handheldStarts(infoquery::kInfoQueryProgramId), 2u);
    EXPECT_TRUE(handheldFiles().exists(u"\\TalvikInfoQuery.exe"));
    EXPECT_EQ(sim.cradleLink().connectionsMade(), connections + 1);
    EXPECT_FALSE(updateStatus());
}

// The handheld taken out of the cradle and put back between two presses: the first connection
// died with the link, and the second press makes a new one and goes on.
TEST_F(DesktopEdgeTest, InstallAgainAfterTheHandheldLeftTheCradleReconnects) {
    devices().card.remove();
    start();
    ASSERT_TRUE(clickInstallUntil(kTextNoCard));
    const std::uint32_t connections = sim.cradleLink().connectionsMade();
    sim.cradleLink().uncradle();
    sim.runFor(seconds(1));
    sim.cradleLink().cradle();
    devices().card.insert();
    ASSERT_TRUE(clickInstallUntil(kTextConfirm));
    EXPECT_EQ(sim.cradleLink().connectionsMade(), connections + 1);
    EXPECT_EQ(handheldStarts(infoquery::kInfoQueryProgramId), 2u);
    ASSERT_TRUE(clickInstallUntil(kTextStaged, seconds(120)));
    EXPECT_EQ(cardFile(u"NFCNAND.bin"), pcFile(u"NFCNAND.bin"));
}

// The handheld taken out of the cradle at the confirmation: the second press fails at its first
// step, the copy of the lock screen, with the copy's text, and nothing is started or written.
TEST_F(DesktopEdgeTest, HandheldGoneAtTheConfirmationFailsTheLockScreensCopy) {
    ASSERT_TRUE(toConfirmation());
    sim.cradleLink().uncradle();
    ASSERT_TRUE(clickInstallUntil(kTextCopyFailed, seconds(10)));
    EXPECT_TRUE(onlyOkVisible());
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 0u);
    EXPECT_FALSE(updateStatus());
}

INSTANTIATE_TEST_SUITE_P(BootVersions, NoCardTest,
                         ::testing::Values(NoCardCase{u"8.3.0", kTextNoCardOldBoot},
                                           NoCardCase{u"9.0.0", kTextNoCard},
                                           NoCardCase{u"10.2.1", kTextNoCard}));

TEST_F(DesktopEdgeTest, FreeSpaceEqualToTheStagedSizeIsEnough) {
    devices().card.setFreeBytes(stagedBytes());
    EXPECT_TRUE(toConfirmation());
}

TEST_F(DesktopEdgeTest, FreeSpaceOneByteShortAsksForSpace) {
    devices().card.setFreeBytes(stagedBytes() - 1);
    start();
    ASSERT_TRUE(clickInstallUntil(kTextNoSpace));
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 0u);
}

TEST_F(DesktopEdgeTest, ReadOnlyCardIsRefused) {
    devices().card.setReadOnly(true);
    start();
    EXPECT_TRUE(clickInstallUntil(kTextReadOnly));
}

TEST_F(DesktopEdgeTest, OldBootWithACardOver4GiBWarnsThenGoesOn) {
    devices().ioControls.setBootLoaderVersion(u"8.0");
    devices().card.setTotalBytes(4294967296ull);
    start();
    ASSERT_TRUE(clickInstallUntil(kTextLargeCardOldBoot));
    EXPECT_TRUE(visible(kInstallButtonId));
    EXPECT_TRUE(clickInstallUntil(kTextConfirm));
}

TEST_F(DesktopEdgeTest, OldBootWithACardOfExactly4GiBLessOneGoesStraightOn) {
    devices().ioControls.setBootLoaderVersion(u"8.0");
    devices().card.setTotalBytes(4294967295ull);
    EXPECT_TRUE(toConfirmation());
}

// --- The firmware version decides whether the firmware is staged ---

struct FirmwareCase {
    std::optional<std::u16string> picVersion;
    bool firmwareStaged;
};

class FirmwareTest : public DesktopEdgeTest, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareTest, StagesAndListsTheFirmwareBelowVersion16) {
    devices().battery.setPicVersion(GetParam().picVersion);
    ASSERT_TRUE(toConfirmation());
    ASSERT_TRUE(clickInstallUntil(kTextStaged, seconds(120)));
    click(kInstallButtonId);
    sim.runFor(millis(10));
    const bool staged = GetParam().firmwareStaged;
    EXPECT_EQ(cardFile(u"pic.HEX").has_value(), staged);
    EXPECT_EQ(statusText(), text(kTextStagedFiles) + (staged ? u"QXCab.cab, pic.HEX, NFCNAND.bin."
                                                             : u"QXCab.cab, NFCNAND.bin."));
    const std::string lines = staged ? "\r\nUpdatePIC=1\r\nUpdateCAB=1\r\n" : "\r\nUpdateCAB=1\r\n";
    const auto card = cardFile(u"QXUpdate.txt");
    ASSERT_TRUE(card);
    EXPECT_TRUE(std::string(card->begin(), card->end()).ends_with(lines));
}

INSTANTIATE_TEST_SUITE_P(Versions, FirmwareTest,
                         ::testing::Values(FirmwareCase{u"1.1.6", false},
                                           FirmwareCase{u"2.1.5", true},
                                           FirmwareCase{u"1.1.10", true},
                                           FirmwareCase{u"1.1", true},
                                           FirmwareCase{std::nullopt, true}));

TEST_F(DesktopEdgeTest, NoPodAndCurrentFirmwareListOnlyTheOsImage) {
    devices().ioControls.setPodBoardId(0);
    ASSERT_TRUE(toConfirmation());
    ASSERT_TRUE(clickInstallUntil(kTextStaged, seconds(120)));
    click(kInstallButtonId);
    sim.runFor(millis(10));
    EXPECT_EQ(statusText(), text(kTextStagedFiles) + u"NFCNAND.bin.");
    EXPECT_EQ(cardFile(u"QXUpdate.txt"), pcFile(u"QXUpdate.txt"));
}

// --- A card profile without a folder name ---

// An empty folder name is the device's root: nothing may be staged there, and the card counts as
// missing, at the query and when the staging reads the name again.
TEST_F(DesktopEdgeTest, AnEmptyCardFolderIsNoCard) {
    const auto emptyFolder = [&] {
        sim.handheld().registry().setString(sim::registry::RegistryRoot::kLocalMachine,
                                            contracts::kCardProfileKey,
                                            contracts::kCardFolderValue, u"");
    };
    const auto nothingInTheRoot = [&] {
        for (const char16_t* name : {u"\\NFCNAND.bin", u"\\QXUpdate.txt", u"\\QXCab.cab"}) {
            EXPECT_FALSE(handheldFiles().exists(name)) << std::string(name, name + 3);
        }
    };
    const auto noCardShown = [&] {
        EXPECT_TRUE(visible(kInstallButtonId));
        EXPECT_TRUE(visible(platform::kIdCancel));
        EXPECT_FALSE(visible(platform::kIdOk));
        EXPECT_FALSE(visible(kProgressBarId));
    };

    // Empty from the start: the query finds no card to use.
    emptyFolder();
    start();
    ASSERT_TRUE(clickInstallUntil(kTextNoCard));
    noCardShown();
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 0u);
    nothingInTheRoot();

    // Emptied after the confirmation: the staging stops before its first copy and ends the lock
    // screen it started; Install, back at its first place, starts the whole check again.
    sim.handheld().devices()->card.writeProfile();
    const std::int32_t first = buttonLeft(kInstallButtonId);
    ASSERT_TRUE(clickInstallUntil(kTextConfirm));
    emptyFolder();
    ASSERT_TRUE(clickInstallUntil(kTextNoCard));
    noCardShown();
    EXPECT_EQ(buttonLeft(kInstallButtonId), first);
    nothingInTheRoot();
    EXPECT_FALSE(cardFile(u"NFCNAND.bin"));
    sim.runUntil([&] { return sim.handheld().running(lock::kLockProgramId).empty(); },
                 seconds(10));
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 1u);
    EXPECT_TRUE(sim.handheld().running(lock::kLockProgramId).empty());
    EXPECT_FALSE(updateStatus());
    EXPECT_TRUE(clickInstallUntil(kTextNoCard));
}

// --- A query that never finishes ---

TEST_F(DesktopEdgeTest, QueryThatNeverAnswersFailsAfterTwentyReads) {
    replaceDeviceProgram(u"TalvikInfoQuery.exe");
    start();
    click(kInstallButtonId);
    sim.runUntil([&] { return handheldStarts(kIdleProgramId) > 0; }, seconds(10));
    ASSERT_EQ(handheldStarts(kIdleProgramId), 1u);
    const Micros started = sim.scheduler().now();
    // Nineteen waits of 500 ms between the twenty reads.
    sim.runFor(millis(9499));
    EXPECT_EQ(statusText(), text(kTextQuerying));
    ASSERT_TRUE(runUntilText(kTextDeviceFailed, millis(100)));
    EXPECT_LE(sim.scheduler().now() - started, millis(9500) + millis(50));
    EXPECT_TRUE(onlyOkVisible());
    // No lock screen waits for a status yet: none is left for a later run to take.
    EXPECT_FALSE(updateStatus());
}

// --- Failures before and after each program start ---

struct FailureCase {
    const char* name;
    RapiCall call;
    std::uint32_t nth;   // the nth call of that kind from the first press on
    bool duringStaging;  // the fault is set at the confirmation, for the second press
    std::uint32_t text;
    bool writesFailedStatus;
};

class FailureTest : public DesktopEdgeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, ShowsOnlyOkAndWritesTheFailedStatusOnlyAfterAStart) {
    const FailureCase& c = GetParam();
    // The lock screen would delete the status it ends on; a program that ends at once keeps it.
    replaceDeviceProgram(u"TalvikLock.exe");
    start();
    if (c.duringStaging) {
        ASSERT_TRUE(clickInstallUntil(kTextConfirm));
    }
    sim.cradleLink().failCall(c.call, c.nth, platform::kErrorAccessDenied);
    ASSERT_TRUE(clickInstallUntil(c.text, seconds(120)));
    EXPECT_TRUE(onlyOkVisible());
    if (c.writesFailedStatus) {
        EXPECT_EQ(updateStatus(), 1000u);
    } else {
        EXPECT_FALSE(updateStatus());
    }
    // Nothing more starts; OK ends the program.
    EXPECT_EQ(actions().click(control(kInstallButtonId)), sim::ui::ActionResult::NotOnScreen);
    click(platform::kIdOk);
    sim.runUntil([&] { return process->ended(); }, seconds(5));
    EXPECT_TRUE(process->ended());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailureTest,
    ::testing::Values(
        FailureCase{"Connection", RapiCall::Connect, 1, false, kTextConnectFailed, false},
        FailureCase{"CopyInfoQuery", RapiCall::CreateFile, 1, false, kTextCopyFailed, false},
        FailureCase{"StartInfoQuery", RapiCall::CreateProcess, 1, false, kTextDeviceFailed, false},
        FailureCase{"CopyLock", RapiCall::CreateFile, 1, true, kTextCopyFailed, false},
        FailureCase{"StartLock", RapiCall::CreateProcess, 1, true, kTextDeviceFailed, false},
        // Before the lock screen starts, the status of an earlier run is deleted.
        FailureCase{"ClearStatus", RapiCall::RegOpenKey, 1, true, kTextDeviceFailed, false},
        FailureCase{"CardFolder", RapiCall::RegOpenKey, 2, true, kTextDeviceFailed, true},
        FailureCase{"StageCabinet", RapiCall::CreateFile, 2, true, kTextCopyFailed, true},
        FailureCase{"StageOsImage", RapiCall::WriteFile, 4, true, kTextCopyFailed, true}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// --- Mended faults ---

// Three runs on one handheld with the real lock screen: a query that fails, a good staging, and
// a staging that fails in the OS image. No run's lock screen may take an earlier run's status
// for its own: each reads 0 at its first poll, and the power function is called once, after
// the good staging only.
TEST_F(DesktopEdgeTest, EachRunsLockScreenStartsWithoutAnEarlierRunsStatus) {
    const auto lockStatuses = [&] {
        std::vector<std::uint32_t> locks;
        std::vector<std::vector<std::u16string>> statuses;
        for (const auto& line : sim.handheld().debugLog().lines()) {
            if (!line.text.starts_with(u"TalvikLock: Update Status = ")) {
                continue;
            }
            const auto at = std::find(locks.begin(), locks.end(), line.processId);
            if (at == locks.end()) {
                locks.push_back(line.processId);
                statuses.emplace_back();
            }
            statuses[std::find(locks.begin(), locks.end(), line.processId) - locks.begin()]
                .push_back(line.text.substr(28));
        }
        return statuses;
    };
    const auto powerCalls = [&] {
        std::size_t calls = 0;
        for (const auto& call : sim.handheld().podLines()->log()) {
            calls += std::string_view(call.function) == "QXSetPower" ? 1 : 0;
        }
        return calls;
    };
    const auto lockEnded = [&] {
        return sim.handheld().running(lock::kLockProgramId).empty();
    };
    const auto finish = [&](int button) {
        click(button);
        sim.runUntil([&] { return process->ended() && lockEnded(); }, seconds(30));
        ASSERT_TRUE(process->ended());
        ASSERT_TRUE(lockEnded());
    };

    // 1: TalvikInfoQuery never answers. The failure comes before any lock screen.
    const auto infoQuery = pcFile(u"TalvikInfoQuery.exe");
    ASSERT_TRUE(infoQuery);
    replaceDeviceProgram(u"TalvikInfoQuery.exe");
    start();
    ASSERT_TRUE(clickInstallUntil(kTextDeviceFailed, seconds(30)));
    EXPECT_FALSE(updateStatus());
    finish(platform::kIdOk);
    pcFiles().writeFile(pcPath(u"TalvikInfoQuery.exe"), *infoQuery);

    // 2: a good staging. Its lock screen follows it to the end and calls the power function.
    ASSERT_TRUE(toConfirmation());
    ASSERT_TRUE(clickInstallUntil(kTextStaged, seconds(120)));
    click(kInstallButtonId);
    sim.runFor(millis(10));
    finish(platform::kIdOk);
    EXPECT_EQ(cardFile(u"NFCNAND.bin"), pcFile(u"NFCNAND.bin"));
    EXPECT_EQ(powerCalls(), 1u);

    // 3: the OS image's first block cannot be written.
    ASSERT_TRUE(toConfirmation());
    sim.cradleLink().failCall(RapiCall::WriteFile, 4, platform::kErrorAccessDenied);
    ASSERT_TRUE(clickInstallUntil(kTextCopyFailed, seconds(120)));
    finish(platform::kIdOk);
    EXPECT_EQ(powerCalls(), 1u);

    const auto statuses = lockStatuses();
    ASSERT_EQ(statuses.size(), 2u);
    for (const auto& lock : statuses) {
        ASSERT_FALSE(lock.empty());
        EXPECT_EQ(lock.front(), u"0\r\n");
    }
    EXPECT_EQ(statuses[0].back(), u"500\r\n");
    EXPECT_EQ(statuses[1].back(), u"1000\r\n");
    // Each lock screen deleted the status it ended on.
    EXPECT_FALSE(updateStatus());
}

TEST_F(DesktopEdgeTest, SecondPressOfInstallBeforeTheWorkerHidesItStagesOnce) {
    ASSERT_TRUE(toConfirmation());
    // Both presses reach the dialog before the install worker has run at all.
    click(kInstallButtonId);
    click(kInstallButtonId);
    ASSERT_TRUE(runUntilText(kTextStaged, seconds(120)));
    sim.runFor(seconds(1));
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 1u);
    const auto card = cardFile(u"QXUpdate.txt");
    ASSERT_TRUE(card);
    const std::string instructions(card->begin(), card->end());
    EXPECT_TRUE(instructions.ends_with("=5.2.0\r\nUpdateCAB=1\r\n")) << instructions.size();
}

// A missing OS image, and an empty one, which would have the device flash nothing.
class MissingOsImageTest : public DesktopEdgeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingOsImageTest, ShowsAFailureWithOnlyOk) {
    const bool empty = GetParam();
    if (empty) {
        pcFiles().writeFile(pcPath(u"NFCNAND.bin"), std::vector<std::uint8_t>{});
    } else {
        ASSERT_EQ(pcFiles().remove(pcPath(u"NFCNAND.bin")), platform::kErrorSuccess);
    }
    start();
    ASSERT_TRUE(dialog().valid());
    EXPECT_EQ(statusText(), text(kTextFilesMissing));
    EXPECT_FALSE(text(kTextFilesMissing).empty());
    EXPECT_TRUE(onlyOkVisible());
    EXPECT_EQ(inspector().text(control(platform::kIdOk)), text(kOkCaption));
    // A missing file was not created empty, and nothing reached the handheld.
    EXPECT_EQ(pcFile(u"NFCNAND.bin").has_value(), empty);
    EXPECT_EQ(sim.cradleLink().connectionsMade(), 0u);
    click(platform::kIdOk);
    sim.runUntil([&] { return process->ended(); }, seconds(5));
    EXPECT_TRUE(process->ended());
}

INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, MissingOsImageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Empty" : "Missing";
                         });

// Emptied after the start, the image is refused at its copy: the staging fails there, and the
// lock screen ends on the failed status.
TEST_F(DesktopEdgeTest, AnOsImageEmptiedAfterTheStartFailsItsCopy) {
    replaceDeviceProgram(u"TalvikLock.exe");
    ASSERT_TRUE(toConfirmation());
    pcFiles().writeFile(pcPath(u"NFCNAND.bin"), std::vector<std::uint8_t>{});
    ASSERT_TRUE(clickInstallUntil(kTextCopyFailed, seconds(120)));
    EXPECT_TRUE(onlyOkVisible());
    EXPECT_EQ(updateStatus(), 1000u);
    EXPECT_FALSE(cardFile(u"NFCNAND.bin"));
}

// Escape ends the dialog at any moment, as Cancel does, also while a worker runs and where
// Cancel is hidden: in every state of the dialog.
TEST(DesktopEscapeTest, EscapeEndsTheDialogInEveryState) {
    struct Rig : DesktopEdgeTest {
        void TestBody() override {}
        using DesktopEdgeTest::onlyOkVisible;
        using DialogFixture::click;
        using DialogFixture::clickInstallUntil;
        using DialogFixture::devices;
        using DialogFixture::dialog;
        using DialogFixture::process;
        using DialogFixture::sim;
        using DialogFixture::statusText;
        using DialogFixture::text;
        using DialogFixture::visible;
        bool reach(void (*setUp)(Rig&), bool (*toState)(Rig&)) {
            if (setUp != nullptr) {
                setUp(*this);
            }
            start();
            return dialog().valid() && toState(*this);
        }
    };
    struct Case {
        const char* name;
        void (*setUp)(Rig&);
        bool (*toState)(Rig&);
    };
    const Case cases[] = {
        {"at the start", nullptr, [](Rig&) { return true; }},
        {"while the handheld is queried", nullptr,
         [](Rig& t) {
             t.click(kInstallButtonId);
             t.sim.runFor(millis(100));
             return t.statusText() == t.text(kTextQuerying);
         }},
        {"no card found",
         [](Rig& t) { t.devices().card.remove(); },
         [](Rig& t) { return t.clickInstallUntil(kTextNoCard); }},
        {"warned of an old boot loader",
         [](Rig& t) {
             t.devices().ioControls.setBootLoaderVersion(u"8.0");
             t.devices().card.setTotalBytes(4294967296ull);
         },
         [](Rig& t) { return t.clickInstallUntil(kTextLargeCardOldBoot); }},
        {"asking for confirmation", nullptr,
         [](Rig& t) { return t.clickInstallUntil(kTextConfirm); }},
        // A slow link, so the staging takes its time.
        {"while the files are staged",
         [](Rig& t) { t.sim.cradleLink().setBytesPerSecond(100'000); },
         [](Rig& t) {
             if (!t.clickInstallUntil(kTextConfirm)) {
                 return false;
             }
             t.click(kInstallButtonId);
             t.sim.runUntil([&] { return t.visible(kProgressBarId); }, seconds(10));
             return t.statusText() == t.text(kTextInstalling) && !t.visible(platform::kIdCancel);
         }},
        {"staged", nullptr,
         [](Rig& t) {
             return t.clickInstallUntil(kTextConfirm) && t.clickInstallUntil(kTextStaged, seconds(120));
         }},
        {"listing the staged files", nullptr,
         [](Rig& t) {
             if (!t.clickInstallUntil(kTextConfirm) ||
                 !t.clickInstallUntil(kTextStaged, seconds(120))) {
                 return false;
             }
             t.click(kInstallButtonId);
             t.sim.runFor(millis(10));
             return t.onlyOkVisible();
         }},
        {"after a failure",
         [](Rig& t) { t.sim.cradleLink().uncradle(); },
         [](Rig& t) { return t.clickInstallUntil(kTextConnectFailed) && t.onlyOkVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig t;
        ASSERT_TRUE(t.reach(c.setUp, c.toState));
        ASSERT_TRUE(sim::ui::Operator(t.sim.pc()).pressKey(platform::kVkEscape));
        t.sim.runUntil([&] { return t.process->ended(); }, seconds(1));
        EXPECT_TRUE(t.process->ended());
        EXPECT_FALSE(t.dialog().valid());
    }
}

TEST_F(DesktopEdgeTest, CancelEndsTheProgramAtTheConfirmation) {
    ASSERT_TRUE(toConfirmation());
    click(platform::kIdCancel);
    sim.runUntil([&] { return process->ended(); }, seconds(5));
    EXPECT_TRUE(process->ended());
    EXPECT_EQ(handheldStarts(lock::kLockProgramId), 0u);
}

}  // namespace
}  // namespace desktop::testing
