// Codewick.exe under Wine scans from the simulated engine: its "COM3:" is the simulator's engine
// line over RFC 2217 (the backend's port mapping in the machine's registry), its QXAPI.dll the
// simulator's device connection (the pod lines, the button state register and the keys). It
// starts against the simulated engine and applies its settings (the line's wire trace shows
// them); a barcode presented to the engine and the scan key pressed on the simulated handheld
// start Pressling.exe under Wine through the key driver, which signals Codewick.exe, which
// scans and types the barcode with SendInput into the edit window the test owns. The backend's
// port on that line counts a write's bytes as the line sends them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "kit/factory_settings.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/serial/serial_line.h"
#include "tests/simulator/bridges/bridge_harness.h"
#include "tests/win32/support/window_search.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

using simulator::bridges::BridgeOptions;
using simulator::bridges::testing::BridgeHarness;

constexpr char kCodewick[] = "C:\\Program Files\\Codewick\\Codewick.exe";
constexpr char kTypeTarget[] = "C:\\Inspector\\TalvikTypeTarget.exe";
constexpr char kBackendCheck[] = "C:\\Inspector\\TalvikBackendCheck.exe";
constexpr char kQxapiState[] = "Software\\TalvikKit\\QXAPI";
constexpr char kPorts[] = "Software\\TalvikKit\\Ports";
constexpr int kTypeTargetEdit = 100;
// Codewick's start-up takes its warm-up and then every setting's packet, in real time.
constexpr auto kStartsWithin = std::chrono::seconds(90);
constexpr std::uint32_t kShowsWithinMs = 30000;
constexpr std::uint32_t kTypedWithinMs = 30000;
// The engine runs at the wall clock's pace, as the program on the other end of the line does.
constexpr double kRealTime = 1.0;

// Asks `holds` every 200 ms until it is true or `until` has passed (Wine's programs run in real
// time, so their state is read again rather than waited on); the last answer.
template <typename Holds>
bool pollUntil(std::chrono::steady_clock::time_point until, Holds holds) {
    for (;;) {
        if (holds()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

BridgeOptions engineAndDevice() {
    BridgeOptions options;
    options.enginePort = 0;
    options.devicePort = 0;
    return options;
}

class EngineJourneyTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* program : {"Codewick.exe", "Pressling.exe", "TalvikTypeTarget.exe"}) {
            inspector().call({"kill", program});
        }
        inspector().deleteKey("HKLM", kQxapiState);
        installSettings();
        ASSERT_TRUE(harness.start());
        ASSERT_TRUE(inspector().setValue(
            "HKLM", kPorts, "COM3:", "sz",
            "rfc2217://127.0.0.1:" + std::to_string(harness.bridges().enginePort())));
        ASSERT_TRUE(inspector().setValue(
            "HKLM", kQxapiState, "Device", "sz",
            "127.0.0.1:" + std::to_string(harness.bridges().devicePort())));
        // The main window stays out of the way of the window the keys go to.
        ASSERT_TRUE(inspector().setValue("HKLM", "Software\\Veltra\\Codewick", "StartMinimized",
                                         "dword", "1"));
    }
    void TearDown() override {
        if (IsSkipped()) {
            return;
        }
        for (const char* program : {"Codewick.exe", "Pressling.exe", "TalvikTypeTarget.exe"}) {
            inspector().call({"kill", program});
        }
        inspector().deleteKey("HKLM", kPorts);
        inspector().deleteKey("HKLM", kQxapiState);
        inspector().deleteValue("HKLM", "Software\\Veltra\\Codewick", "StartMinimized");
        harness.stopRunning();
    }

    void installSettings() {
        const auto settings = kit::factorySettingsRecord();
        const std::vector<std::uint8_t> bytes(settings.begin(), settings.end());
        for (const char* name : {"defaults.cfg", "LastUser.cfg"}) {
            writeFile(machine().hostPath(std::string("C:\\Program Files\\Codewick\\") + name),
                      bytes);
        }
    }

    // The wire trace of the engine line as the page shows it.
    std::string wire() {
        return harness.onDriver(
            [&] { return harness.simulation().handheld().serialLine()->traceText(); });
    }

    // The text of the test's edit window.
    std::string typed() {
        const Json screen = inspector().tree("TalvikTypeTarget.exe");
        const Json* window = windowWithControl(screen, kTypeTargetEdit);
        if (window == nullptr) {
            return {};
        }
        const Json* edit = control(*window, kTypeTargetEdit);
        return edit != nullptr && (*edit)["text"].is_string() ? (*edit)["text"].get<std::string>()
                                                             : std::string();
    }

    BridgeHarness harness{engineAndDevice(), kRealTime};
};

TEST_F(EngineJourneyTest, CodewickScansFromTheSimulatedEngineAndTypesIntoTheFocusedWindow) {
    const std::uint32_t codewick = inspector().start(kCodewick);
    ASSERT_NE(codewick, 0u);
    // Start-up is over once the last packet of the settings has gone and the scan button is
    // bound (the binding is written after the settings).
    const std::uint8_t scanKey = kit::factorySettingsRecord()[codewick::settings::scanButton];
    const std::string binding = "ControlPanel\\Keybd\\PressRelease\\" + std::to_string(scanKey);
    const auto until = std::chrono::steady_clock::now() + kStartsWithin;
    const bool bound = pollUntil(until, [&] {
        return inspector().registryKey("HKCU", binding).dump().find("Pressling.exe") !=
               std::string::npos;
    });
    saveScreen("engine-journey-started");
    ASSERT_TRUE(bound) << wire();
    // Codewick's settings went over the line as the engine's packets: the rate parameter at
    // 9600 baud, then the link's initialisation stream at 115200.
    const std::string trace = wire();
    EXPECT_NE(trace.find("H> 04 A3 04 00 FF 55"), std::string::npos) << trace;
    EXPECT_NE(trace.find("H> 07 C6 04 00 FF 9C 0B FD 89"), std::string::npos);
    EXPECT_NE(trace.find("H> 23 C6 04 00 FF 9F 01 EE 01"), std::string::npos);
    EXPECT_EQ(harness.onDriver([&] { return harness.simulation().handheld().scanEngine()->rate(); }),
              115200u);
    // The engine's revision came back whole (nothing of it taken by the purge after the
    // request), and Codewick's main window shows it. The main thread writes the line once the
    // start-up thread has ended, a moment after the binding: on a busy machine it is read again.
    Json codewickScreen;
    std::string firmware;
    pollUntil(until, [&] {
        codewickScreen = inspector().tree("Codewick.exe");
        const Json* mainWindow = windowWithControl(codewickScreen, IDC_MAIN_FIRMWARE);
        const Json* line = mainWindow != nullptr ? control(*mainWindow, IDC_MAIN_FIRMWARE) : nullptr;
        if (line != nullptr && (*line)["text"].is_string()) {
            firmware = (*line)["text"].get<std::string>();
        }
        return !firmware.empty();
    });
    EXPECT_EQ(firmware, std::string(sim::hw::kDefaultRevision)) << codewickScreen.dump();

    ASSERT_NE(inspector().start(kTypeTarget), 0u);
    bool shown = false;
    inspector().waitWindow("TalvikTypeTarget.exe", "Talvik Type Target", kShowsWithinMs, &shown);
    ASSERT_TRUE(shown);

    harness.onDriver([&] {
        sim::hw::ScanEngine& engine = *harness.simulation().handheld().scanEngine();
        const std::string data = "ABC123";
        EXPECT_TRUE(engine.presentBarcode(
            0x03, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
        // Held as a person holds it, until the scan is done: Pressling.exe starts under Wine
        // in its own time, and Codewick scans only while the button register shows the key.
        harness.simulation().handheld().keys()->press(scanKey);
    });
    bool typedIn = false;
    inspector().waitWindow("TalvikTypeTarget.exe", "ABC123", kTypedWithinMs, &typedIn);
    harness.onDriver([&] { harness.simulation().handheld().keys()->release(scanKey); });
    const std::string text = typed();
    saveScreen("engine-journey-typed");
    EXPECT_TRUE(typedIn) << wire();
    EXPECT_NE(text.find("ABC123"), std::string::npos) << text;
    EXPECT_EQ(harness.onDriver([&] {
                  return harness.simulation().handheld().scanEngine()->deliveredBarcodes();
              }),
              std::vector<std::string>{"ABC123\r"});
}

// The backend's port on the engine line: a write returns once its bytes have left the line,
// and one the engine's CTS holds back (RTS off, output flow by CTS) ends at its time-out having
// sent nothing, which it says, and what it held never reaches the line.
TEST_F(EngineJourneyTest, AWriteCountsTheBytesThatLeftTheLineByItsTimeOut) {
    struct Case {
        const char* arguments;
        std::int64_t written;
        std::size_t packetsSent;
    };
    const Case cases[] = {
        {"serial-write COM3: none 5000", 6, 1},
        {"serial-write COM3: cts 300", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        harness.onDriver([&] { harness.simulation().handheld().serialLine()->trace().clear(); });
        const std::uint32_t check = inspector().start(kBackendCheck, c.arguments);
        ASSERT_NE(check, 0u);
        EXPECT_EQ(inspector().waitExit(check, kShowsWithinMs), c.written);
        // The client has left and the line is the handheld's port's again.
        ASSERT_TRUE(harness.waitOnDriver(
            [&] { return !harness.simulation().handheld().serialPort()->endLent(); }));
        EXPECT_EQ(harness.onDriver([&] {
                      const auto& trace = harness.simulation().handheld().serialLine()->trace();
                      std::size_t sent = 0;
                      for (std::size_t i = 0; i < trace.size(); ++i) {
                          sent += trace.packet(i).direction == sim::hw::SerialDirection::HostToDevice
                                      ? 1
                                      : 0;
                      }
                      return sent;
                  }),
                  c.packetsSent)
            << wire();
    }
}

}  // namespace
}  // namespace talvik::wine

int main(int argc, char** argv) {
    return talvik::wine::runWineTests(argc, argv);
}
