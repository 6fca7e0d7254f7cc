// TalvikDesktop.exe under Wine runs the whole update onto the simulated handheld through the
// simulator's cradle bridge: the stand-in RAPI.dll, told the bridge's address in the machine's
// registry, makes every remote call on the simulated handheld, which runs TalvikInfoQuery and
// TalvikLock as its own programs (so the PC's installation carries them in the form the
// handheld runs, program images), shows the lock screen and takes the files onto its card; the
// status reaches 500. Unplugging the cradle during the copy ends in the copy's failure text.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "desktop/desktop_texts.h"
#include "desktop/failure_texts.h"
#include "desktop/staging_files.h"
#include "host/text/utf.h"
#include "infoquery/info_query_program.h"
#include "kit/factory_image.h"
#include "lock/lock_program.h"
#include "platform/resources.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/process.h"
#include "tests/simulator/bridges/bridge_harness.h"
#include "tests/win32/support/module_text.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

using simulator::bridges::BridgeOptions;
using simulator::bridges::testing::BridgeHarness;

constexpr char kDesktop[] = "C:\\Program Files\\TalvikDesktop\\TalvikDesktop.exe";
constexpr char kProgramFolder[] = "C:\\Program Files\\TalvikDesktop\\";
constexpr char kRapiState[] = "Software\\TalvikKit\\RAPI";
constexpr std::uint32_t kShowsWithinMs = 60000;

std::vector<std::uint8_t> readHostFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BridgeOptions cradleOnly() {
    BridgeOptions options;
    options.cradlePort = 0;
    return options;
}

class CradleJourneyTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        inspector().call({"kill", "TalvikDesktop.exe"});
        // The handheld as a person finds it: booted, Codewick up.
        bool booted = false;
        ASSERT_TRUE(harness.start([&booted](kit::KitSimulation& simulation) {
            booted = kit::bootHandheld(simulation.handheld()).ok();
            simulation.runFor(sim::kernel::seconds(12));
        }));
        ASSERT_TRUE(booted);
        installForTheSimulatedHandheld();
        ASSERT_TRUE(inspector().setValue("HKLM", kRapiState, "Cradle", "sz",
                                         "127.0.0.1:" +
                                             std::to_string(harness.bridges().cradlePort())));
    }
    void TearDown() override {
        if (IsSkipped()) {
            return;
        }
        inspector().call({"kill", "TalvikDesktop.exe"});
        inspector().deleteKey("HKLM", kRapiState);
        for (const auto& [path, bytes] : replaced_) {
            writeFile(path, bytes);
        }
        harness.stopRunning();
    }

    // The PC's installation as the simulated PC has it: the update files, and the two device
    // programs as the images the handheld starts (the Windows builds stay aside meanwhile).
    void installForTheSimulatedHandheld() {
        for (const desktop::StagingFile& file :
             {desktop::kInfoQueryFile, desktop::kLockFile, desktop::kFirmwareFile,
              desktop::kCabinetFile, desktop::kInstructionFile, desktop::kOsImageFile}) {
            const std::u16string path =
                std::u16string(desktop::kDesktopProgramFolder) + file.pcName;
            const auto bytes = harness.onDriver([&] {
                return static_cast<sim::fs::MemoryFileSystem&>(harness.simulation().pc().files())
                    .readFile(path);
            });
            ASSERT_TRUE(bytes.has_value()) << host::text::utf8(path);
            const std::filesystem::path host =
                machine().hostPath(kProgramFolder + host::text::utf8(file.pcName));
            if (std::filesystem::exists(host)) {
                replaced_.emplace_back(host, readHostFile(host));
            }
            writeFile(host, *bytes);
            sources_.emplace_back(file, *bytes);
        }
    }

    // Starts the installer and runs it to its confirmation screen.
    std::uint32_t queryHandheld(const char* language, const platform::ResourceTable& module) {
        const std::uint32_t installer = inspector().start(kDesktop, language);
        bool shown = false;
        inspector().waitWindow("TalvikDesktop.exe", moduleText(module, desktop::kTextWelcome),
                               kShowsWithinMs, &shown);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(inspector().click("TalvikDesktop.exe", desktop::kInstallButtonId));
        bool confirm = false;
        const auto screen = inspector().waitWindow(
            "TalvikDesktop.exe", moduleText(module, desktop::kTextConfirm), kShowsWithinMs,
            &confirm);
        EXPECT_TRUE(confirm) << screen.dump();
        return installer;
    }

    // The times TalvikLock asked for the power cycle it asks for only at a complete staging.
    std::size_t powerCycles() {
        const auto log =
            harness.onDriver([&] { return harness.simulation().handheld().podLines()->logLines(); });
        return static_cast<std::size_t>(
            std::count(log.begin(), log.end(), std::string("QXSetPower(0x00000002) = 1")));
    }
    std::optional<std::vector<std::uint8_t>> sourceOf(const desktop::StagingFile& file) {
        for (const auto& [source, bytes] : sources_) {
            if (std::u16string_view(source.pcName) == file.pcName) {
                return bytes;
            }
        }
        return std::nullopt;
    }

    bool handheldRan(const char* programId) {
        return harness.onDriver([&] {
            for (const auto& process : harness.simulation().handheld().processes()) {
                if (process->program().id == programId) {
                    return true;
                }
            }
            return false;
        });
    }

    BridgeHarness harness{cradleOnly()};
    std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> replaced_;
    std::vector<std::pair<desktop::StagingFile, std::vector<std::uint8_t>>> sources_;
};

TEST_F(CradleJourneyTest, DesktopStagesTheUpdateOntoTheSimulatedHandheldInEachLanguage) {
    struct Case {
        const char* language;
        const platform::ResourceTable* module;
    };
    const Case cases[] = {{"", &desktop::kOSStringENU}, {"DEU", &desktop::kOSStringDEU}};
    std::size_t connections = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.language != '\0' ? c.language : "ENU");
        const platform::ResourceTable& module = *c.module;
        const std::size_t cyclesBefore = powerCycles();
        const std::uint32_t installer = queryHandheld(c.language, module);
        EXPECT_TRUE(handheldRan(infoquery::kInfoQueryProgramId));
        ASSERT_TRUE(inspector().click("TalvikDesktop.exe", desktop::kInstallButtonId));
        // TalvikLock covers the handheld's screen while the files go.
        EXPECT_TRUE(harness.waitOnDriver([&] {
            return !harness.simulation().handheld().running(lock::kLockProgramId).empty();
        }));
        bool staged = false;
        const auto screen = inspector().waitWindow(
            "TalvikDesktop.exe", moduleText(module, desktop::kTextStaged), kShowsWithinMs,
            &staged);
        saveScreen(std::string("cradle-staged-") + (*c.language != '\0' ? c.language : "ENU"));
        ASSERT_TRUE(staged) << screen.dump();
        // The OS image went last: its copy wrote 500, and TalvikLock, seeing it, ended and
        // asked for the power cycle.
        EXPECT_TRUE(harness.waitOnDriver([&] {
            return harness.simulation().handheld().running(lock::kLockProgramId).empty();
        }));
        EXPECT_EQ(powerCycles(), cyclesBefore + 1);
        for (const desktop::StagingFile& file : {desktop::kCabinetFile, desktop::kOsImageFile}) {
            const auto onCard = harness.onDriver([&] {
                return harness.simulation().handheld().devices()->card.files().readFile(
                    std::u16string(u"\\") + file.deviceName);
            });
            EXPECT_EQ(onCard, sourceOf(file)) << host::text::utf8(file.deviceName);
        }
        ASSERT_TRUE(inspector().click("TalvikDesktop.exe", desktop::kInstallButtonId));
        bool listed = false;
        inspector().waitWindow("TalvikDesktop.exe", moduleText(module, desktop::kTextStagedFiles),
                               kShowsWithinMs, &listed);
        EXPECT_TRUE(listed);
        ASSERT_TRUE(inspector().click("TalvikDesktop.exe", platform::kIdOk));
        EXPECT_EQ(inspector().waitExit(installer, kShowsWithinMs), 0);
        // The bridge has seen the program go before the next one comes.
        ++connections;
        ASSERT_TRUE(BridgeHarness::waitForCloses(harness.bridges().cradleServer(), connections));
    }
}

TEST_F(CradleJourneyTest, UnpluggingTheCradleDuringTheCopyEndsInTheCopysFailureText) {
    const platform::ResourceTable& module = desktop::kOSStringENU;
    const std::uint32_t installer = queryHandheld("", module);
    // The cradle drops once part of the OS image has moved, at the link's speed.
    harness.onDriver([&] {
        harness.simulation().cradleLink().setBytesPerSecond(4 * 1024 * 1024);
        harness.simulation().cradleLink().unplugAfterBytes(300 * 1024);
    });
    ASSERT_TRUE(inspector().click("TalvikDesktop.exe", desktop::kInstallButtonId));
    bool failed = false;
    const auto screen = inspector().waitWindow(
        "TalvikDesktop.exe", moduleText(module, desktop::kTextCopyFailed), kShowsWithinMs,
        &failed);
    ASSERT_TRUE(failed) << screen.dump();
    EXPECT_FALSE(harness.onDriver([&] { return harness.simulation().cradleLink().cradled(); }));
    ASSERT_TRUE(inspector().click("TalvikDesktop.exe", platform::kIdOk));
    EXPECT_EQ(inspector().waitExit(installer, kShowsWithinMs), 0);
}

}  // namespace
}  // namespace talvik::wine

int main(int argc, char** argv) {
    return talvik::wine::runWineTests(argc, argv);
}
