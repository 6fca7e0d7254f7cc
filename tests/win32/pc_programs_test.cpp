// TalvikDesktop as a Windows program under Wine, on a machine of the PC's screen and
// resolution, with the update files the PC's installation puts beside it and the stand-in of the
// synchronisation link, to which no handheld is ever cradled: the installer's dialog in each
// language, its query ending in the text for a handheld that cannot be reached, and its silent
// end without its language module.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "desktop/resources/resource.h"
#include "desktop/staging_files.h"
#include "host/text/utf.h"
#include "kit/kit_simulation.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "tests/support/started_process.h"
#include "tests/win32/support/dialog_layout.h"
#include "tests/win32/support/module_text.h"
#include "tests/win32/support/window_search.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

constexpr char kDesktop[] = "C:\\Program Files\\TalvikDesktop\\TalvikDesktop.exe";
constexpr char kProgramFolder[] = "C:\\Program Files\\TalvikDesktop\\";
constexpr std::uint32_t kShowsWithinMs = 30000;
constexpr std::uint32_t kEndsWithinMs = 30000;

// The dialog's controls and the language module's texts, by the ids the installer loads them by.
constexpr int kInstallButton = 1001;
constexpr int kStatusText = 1000;
constexpr int kProgressBar = 1002;
constexpr std::uint16_t kCancelText = 216;
constexpr std::uint16_t kOkText = 217;
constexpr std::uint16_t kInstallText = 218;
constexpr std::uint16_t kWelcomeText = 3000;
constexpr std::uint16_t kQueryingText = 3001;
constexpr std::uint16_t kNoHandheldText = 3011;

class PcTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        inspector().call({"kill", "TalvikDesktop.exe"});
        installUpdateFiles();
    }

    // The update files of the PC's installation, as the simulated PC has them, beside the
    // program.
    void installUpdateFiles() {
        kit::KitSimulation sim;
        auto& files = static_cast<sim::fs::MemoryFileSystem&>(sim.pc().files());
        for (const desktop::StagingFile& file :
             {desktop::kFirmwareFile, desktop::kCabinetFile, desktop::kInstructionFile,
              desktop::kOsImageFile}) {
            const std::u16string path =
                std::u16string(desktop::kDesktopProgramFolder) + file.pcName;
            const auto bytes = files.readFile(path);
            ASSERT_TRUE(bytes.has_value()) << host::text::utf8(path);
            writeFile(machine().hostPath(kProgramFolder + host::text::utf8(file.pcName)), *bytes);
        }
    }
};

void expectOnlyDocumentedDifferences(const Json& desktopDialog, const Json& simulatedDialog) {
    const LayoutDifferences differences =
        compareLayouts(layoutOf(desktopDialog), layoutOf(simulatedDialog),
                       templateOf(desktop::kDesktopResources, IDD_DESKTOP), kPcDpi);
    for (const std::string& line : differences.documented) {
        std::cout << "documented: " << line << "\n";
    }
    for (const std::string& line : differences.unexpected) {
        std::cout << "DIFFERENT: " << line << "\n";
    }
    EXPECT_TRUE(differences.unexpected.empty());
}

// The simulated installer in a language (its module's code, "" for the default), on a PC with
// no handheld in the cradle: its dialog at the start and after Install has given up on the
// connection, as snapshots of the dialog.
struct SimulatedInstaller {
    Json atStart;
    Json withoutHandheld;
};

SimulatedInstaller simulatedInstaller(const std::string& language,
                                      const platform::ResourceTable& module) {
    kit::KitSimulation sim;
    sim.cradleLink().uncradle();
    const auto process = talvik::testing::started(
        sim.pc().startProcess(desktop::kDesktopImagePath, host::text::utf16(language)));
    SimulatedInstaller out;
    if (process == nullptr) {
        return out;
    }
    sim::ui::Operator op(sim.pc());
    auto dialogNow = [&] {
        const Json snapshot = op.snapshot(sim::ui::SnapshotImages::None);
        const Json* dialog = firstDialog(snapshot["windows"]);
        return dialog != nullptr ? *dialog : Json();
    };
    sim.runUntilIdle(sim::kernel::seconds(10));
    out.atStart = dialogNow();
    EXPECT_TRUE(op.click(kInstallButton).ok());
    const std::u16string noHandheld = host::text::utf16(moduleText(module, kNoHandheldText));
    sim.runUntil([&] { return op.text(kStatusText) == noHandheld; }, sim::kernel::seconds(60));
    out.withoutHandheld = dialogNow();
    sim.scheduler().killAll();
    return out;
}

// The installer's dialog in each language, at its start and once the query has found no
// handheld, each state also against the simulated installer's in the same language and state.
TEST_F(PcTest, DesktopShowsItsDialogInEachLanguageAndFindsNoHandheld) {
    struct Case {
        const char* language;
        const platform::ResourceTable* module;
    };
    const Case cases[] = {{"", &desktop::kOSStringENU}, {"DEU", &desktop::kOSStringDEU}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const platform::ResourceTable& module = *c.module;
        const SimulatedInstaller simulated = simulatedInstaller(c.language, module);
        ASSERT_TRUE(simulated.atStart.is_object());
        ASSERT_TRUE(simulated.withoutHandheld.is_object());
        const std::uint32_t installer = inspector().start(kDesktop, c.language);
        ASSERT_NE(installer, 0u);
        bool shown = false;
        const Json screen = inspector().waitWindow(
            "TalvikDesktop.exe", moduleText(module, kWelcomeText), kShowsWithinMs, &shown);
        saveScreen(std::string("desktop-") + (*c.language != '\0' ? c.language : "ENU"));
        ASSERT_TRUE(shown) << screen.dump();
        const Json* dialog = windowWithControl(screen, kInstallButton);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ((*dialog)["class"], "#32770");
        EXPECT_EQ((*dialog)["text"], "Talvik Update");
        EXPECT_TRUE((*dialog)["topmost"].get<bool>());
        const Json& install = *control(*dialog, kInstallButton);
        const Json& cancel = *control(*dialog, platform::kIdCancel);
        const Json& ok = *control(*dialog, platform::kIdOk);
        EXPECT_EQ(install["text"], moduleText(module, kInstallText));
        EXPECT_EQ(cancel["text"], moduleText(module, kCancelText));
        EXPECT_EQ(ok["text"], moduleText(module, kOkText));
        EXPECT_TRUE(install["visible"].get<bool>());
        EXPECT_TRUE(cancel["visible"].get<bool>());
        EXPECT_FALSE(ok["visible"].get<bool>());
        EXPECT_FALSE((*control(*dialog, kProgressBar))["visible"].get<bool>());
        const Json& status = *control(*dialog, kStatusText);
        ASSERT_TRUE(status["font"].is_object());
        EXPECT_EQ(status["font"]["face"], "Arial");
        EXPECT_EQ(status["font"]["height"], -16);
        expectOnlyDocumentedDifferences(*dialog, simulated.atStart);

        // Install: the query starts, and without a handheld the connection gives up after its
        // two seconds with the text for a handheld that cannot be reached; only OK is left.
        ASSERT_TRUE(inspector().click("TalvikDesktop.exe", kInstallButton));
        bool querying = false;
        inspector().waitWindow("TalvikDesktop.exe", moduleText(module, kQueryingText),
                               kShowsWithinMs, &querying);
        EXPECT_TRUE(querying);
        bool failed = false;
        const Json after = inspector().waitWindow(
            "TalvikDesktop.exe", moduleText(module, kNoHandheldText), kShowsWithinMs, &failed);
        ASSERT_TRUE(failed) << after.dump();
        const Json* ended = windowWithControl(after, kInstallButton);
        ASSERT_NE(ended, nullptr);
        EXPECT_FALSE((*control(*ended, kInstallButton))["visible"].get<bool>());
        EXPECT_FALSE((*control(*ended, platform::kIdCancel))["visible"].get<bool>());
        EXPECT_TRUE((*control(*ended, platform::kIdOk))["visible"].get<bool>());
        expectOnlyDocumentedDifferences(*ended, simulated.withoutHandheld);
        ASSERT_TRUE(inspector().click("TalvikDesktop.exe", platform::kIdOk));
        EXPECT_EQ(inspector().waitExit(installer, kEndsWithinMs), 0);
    }
}

// The differential check of the installer's dialog template, made by the desktop's dialog
// manager and by the simulation's.
TEST_F(PcTest, TheInstallersDialogIsLaidOutAsTheDesktopLaysItOut) {
    const auto shown = inspector().call({"show-dialog", kDesktop, std::to_string(IDD_DESKTOP)});
    ASSERT_EQ(shown.code, 0);
    const Json simulated = simulatedDialog(desktop::kDesktopResources, IDD_DESKTOP, true);
    ASSERT_TRUE(simulated.is_object());
    expectOnlyDocumentedDifferences(shown.json, simulated);
}

TEST_F(PcTest, DesktopWithoutItsLanguageModuleEndsWithoutAWindow) {
    const std::uint32_t installer = inspector().start(kDesktop, "XYZ");
    ASSERT_NE(installer, 0u);
    // No dialog waits for an answer: the program ends by itself.
    EXPECT_EQ(inspector().waitExit(installer, kEndsWithinMs), 0);
}

}  // namespace
}  // namespace talvik::wine

int main(int argc, char** argv) {
    return talvik::wine::runWineTests(argc, argv);
}
