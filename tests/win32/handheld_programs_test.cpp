// The handheld's programs as Windows programs under Wine, on a machine of the handheld's screen
// and resolution: each starts and shows (or does) what it does first, looked at from outside
// with the inspector; where the same inputs can be given to the simulated handheld, the
// registry values and debug lines of both runs are the same.
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codewick/resources/codewick_resources.h"
#include "codewick/resources/resource.h"
#include "codewick/shell/codewick_program.h"
#include "contracts/update_screen_layout.h"
#include "host/text/utf.h"
#include "infoquery/info_query_program.h"
#include "kit/factory_settings.h"
#include "kit/kit_simulation.h"
#include "lock/lock_program.h"
#include "lock/lock_resources.h"
#include "lock/resources/resource.h"
#include "platform/device_io.h"
#include "platform/resources.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/serial/serial_port.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/operator.h"
#include "tests/support/started_process.h"
#include "tests/win32/support/dialog_layout.h"
#include "tests/win32/support/message_box_layout.h"
#include "tests/win32/support/registry_json.h"
#include "tests/win32/support/window_search.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

using sim::registry::RegistryRoot;

constexpr char kCodewick[] = "C:\\Program Files\\Codewick\\Codewick.exe";
constexpr char kInfoQuery[] = "C:\\TalvikInfoQuery.exe";
constexpr char kLock[] = "C:\\TalvikLock.exe";
constexpr char kPressling[] = "C:\\windows\\Pressling.exe";
constexpr char kBackendCheck[] = "C:\\Inspector\\TalvikBackendCheck.exe";
constexpr char kQxapiState[] = "Software\\TalvikKit\\QXAPI";
constexpr char kFactsKey[] = "Software\\Veltra";
constexpr char16_t kFactsKey16[] = u"Software\\Veltra";
constexpr char kCardProfileKey[] = "System\\StorageManager\\Profiles\\SDMemory";
constexpr char16_t kCardProfileKey16[] = u"System\\StorageManager\\Profiles\\SDMemory";
// Generous bounds on real time: Wine starts a program in about a second.
constexpr std::uint32_t kShowsWithinMs = 30000;
constexpr std::uint32_t kEndsWithinMs = 30000;
// How long a hidden window is watched for coming back.
constexpr std::uint32_t kStaysHiddenMs = 1500;

std::vector<std::string> utf8Lines(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const std::u16string& line : lines) {
        out.push_back(host::text::utf8(line));
    }
    return out;
}

class HandheldTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The pod and lines of an earlier test go; no program of one is left.
        inspector().deleteKey("HKLM", kQxapiState);
        for (const char* program : {"Codewick.exe", "TalvikLock.exe", "TalvikInfoQuery.exe"}) {
            inspector().call({"kill", program});
        }
    }

    void fitPod(int identification) {
        ASSERT_TRUE(inspector().setValue("HKLM", kQxapiState, "PodId", "dword",
                                         std::to_string(identification)));
    }
};

// --- Codewick ---

// Codewick's factory settings files where the handheld keeps them.
void installCodewickSettings(const WineMachine& machine) {
    const auto settings = kit::factorySettingsRecord();
    const std::vector<std::uint8_t> bytes(settings.begin(), settings.end());
    for (const char* name : {"defaults.cfg", "LastUser.cfg"}) {
        std::filesystem::path file =
            machine.hostPath(std::string("C:\\Program Files\\Codewick\\") + name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
}

// The simulated handheld without a pod: Codewick's power-on box as the message box shows, and
// its debug lines up to and after the answer.
struct CodewickWithoutPod {
    Json powerOnBox;
    Json messageBox;
    std::vector<std::string> lines;
};

// The simulated message box in front, as its snapshot shows it.
Json simulatedBoxInFront(const sim::ui::Operator& op) {
    const Json snapshot = op.snapshot(sim::ui::SnapshotImages::None);
    const Json* box = op.openMessageBox() != nullptr
                          ? windowOfHandle(snapshot["windows"], op.openMessageBox()->window.value)
                          : nullptr;
    return box != nullptr ? *box : Json();
}

// A message box the running program shows on the desktop against the simulated program's: only
// the documented differences.
void expectTheSimulatedBox(const Json& desktop, const Json& simulated) {
    ASSERT_TRUE(simulated.is_object());
    const LayoutDifferences differences =
        compareMessageBoxes(messageBoxLayoutOf(desktop), messageBoxLayoutOf(simulated));
    EXPECT_TRUE(differences.unexpected.empty()) << ::testing::PrintToString(differences.unexpected);
}

CodewickWithoutPod simulatedCodewickWithoutPod() {
    kit::KitSimulation sim;
    sim.handheld().podLines()->removePod();
    auto codewick = talvik::testing::started(
        sim.handheld().startProcess(codewick::shell::kCodewickImagePath, u""));
    sim::ui::Operator op{sim.handheld()};
    sim.runUntil([&] { return op.openMessageBox() != nullptr; }, sim::kernel::seconds(30));
    EXPECT_NE(op.openMessageBox(), nullptr);
    CodewickWithoutPod run;
    const Json snapshot = op.snapshot(sim::ui::SnapshotImages::None);
    if (const Json* box = windowWithControl(snapshot, 1004)) {
        run.powerOnBox = *box;
    }
    run.messageBox = simulatedBoxInFront(op);
    EXPECT_TRUE(op.answer(platform::kIdOk).ok());
    sim.runUntilIdle(sim::kernel::seconds(30));
    EXPECT_TRUE(codewick != nullptr && codewick->ended());
    run.lines = utf8Lines(sim.handheld().debugLog().texts());
    return run;
}

TEST_F(HandheldTest, CodewickShowsItsPowerOnBoxAndNoBarcodePodFound) {
    installCodewickSettings(machine());
    clearDebugLog(kCodewick);
    const std::uint32_t codewick = inspector().start(kCodewick);
    ASSERT_NE(codewick, 0u);
    bool shown = false;
    const Json screen =
        inspector().waitWindow("Codewick.exe", "No barcode pod found", kShowsWithinMs, &shown);
    saveScreen("codewick-no-pod");
    ASSERT_TRUE(shown) << screen.dump();

    // The power-on box, with its status text and its progress bar, centred on the screen.
    const Json* box = windowWithControl(screen, 1004);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*control(*box, 1004))["text"], "Powering on barcode module...");
    EXPECT_EQ((*control(*box, 1003))["class"], "msctls_progress32");
    EXPECT_TRUE((*box)["visible"].get<bool>());
    const Json& rect = (*box)["rect"];
    const int width = rect["right"].get<int>() - rect["left"].get<int>();
    const int height = rect["bottom"].get<int>() - rect["top"].get<int>();
    EXPECT_EQ(rect["left"], (480 - width) / 2);
    EXPECT_EQ(rect["top"], (640 - height) / 2);

    // The message box: an empty caption and OK.
    const Json* message = messageBox(screen, "No barcode pod found");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ((*message)["text"], "");
    ASSERT_NE(control(*message, platform::kIdOk), nullptr);
    EXPECT_EQ((*control(*message, platform::kIdOk))["text"], "OK");

    // The simulated Codewick shows its box as the desktop does, but for the documented
    // differences; OK ends the program, as on the handheld, with the same debug lines.
    const CodewickWithoutPod simulated = simulatedCodewickWithoutPod();
    ASSERT_TRUE(simulated.powerOnBox.is_object());
    const LayoutDifferences differences =
        compareLayouts(layoutOf(*box), layoutOf(simulated.powerOnBox),
                       templateOf(codewick::kCodewickResources, IDD_POWER_ON), kHandheldDpi);
    EXPECT_TRUE(differences.unexpected.empty()) << ::testing::PrintToString(differences.unexpected);
    expectTheSimulatedBox(*message, simulated.messageBox);
    ASSERT_TRUE(inspector().click("Codewick.exe", platform::kIdOk));
    EXPECT_EQ(inspector().waitExit(codewick, kEndsWithinMs), 0);
    EXPECT_EQ(debugLines(kCodewick), simulated.lines);
    // Nothing of the pod's lines was touched: the pod was never found.
    const Json state = inspector().registryKey("HKLM", kQxapiState);
    ASSERT_TRUE(dumpedValue(state, "Log").is_array());
    EXPECT_EQ(dumpedValue(state, "Log"),
              Json::array({"QXGetI2CRegister(&{0x20, 0x00, 0x00}, 3) = 2"}));
}

TEST_F(HandheldTest, CodewickWithAPodButNoSerialPortSaysSo) {
    installCodewickSettings(machine());
    clearDebugLog(kCodewick);
    fitPod(0x20);
    // The machine has no COM3: Wine maps it to a device that does not exist.
    ASSERT_TRUE(inspector().setValue("HKLM", "Software\\Wine\\Ports", "COM3", "sz",
                                     "/nonexistent/talvik-com3"));
    const std::uint32_t codewick = inspector().start(kCodewick);
    ASSERT_NE(codewick, 0u);
    bool shown = false;
    const Json screen = inspector().waitWindow(
        "Codewick.exe", "ERROR: could not open COM port to barcode pod", kShowsWithinMs, &shown);
    saveScreen("codewick-no-port");
    ASSERT_TRUE(shown) << screen.dump();
    // The power-on box is hidden before the message, and stays hidden while the message waits.
    const Json* box = windowWithControl(screen, 1004);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE((*box)["visible"].get<bool>());
    const Json* message = messageBox(screen, "ERROR: could not open COM port to barcode pod");
    ASSERT_NE(message, nullptr);
    const Json desktopBox = *message;
    bool reappeared = false;
    const Json later = inspector().waitWindow("Codewick.exe", "Powering on barcode module...",
                                              kStaysHiddenMs, &reappeared);
    EXPECT_FALSE(reappeared) << later.dump();
    ASSERT_TRUE(inspector().click("Codewick.exe", platform::kIdOk));
    EXPECT_EQ(inspector().waitExit(codewick, kEndsWithinMs), 0);
    EXPECT_EQ(debugLines(kCodewick), std::vector<std::string>{"Shielded barcode pod found\r\n"});
    // The pod was read, and never powered: power-down touches no line before the pod is up.
    const Json log = dumpedValue(inspector().registryKey("HKLM", kQxapiState), "Log");
    EXPECT_EQ(log, Json::array({"QXGetI2CRegister(&{0x20, 0x00, 0x20}, 3) = 0"}));

    // The simulated handheld whose port does not open: the same lines, the same calls of the
    // pod's library.
    kit::KitSimulation sim;
    sim.handheld().serialPort()->faults().failAlways(sim::hw::SerialCall::Open,
                                                     platform::kErrorFileNotFound);
    sim.handheld().podLines()->clearLog();
    const auto simulated = talvik::testing::started(
        sim.handheld().startProcess(codewick::shell::kCodewickImagePath, u""));
    sim::ui::Operator op{sim.handheld()};
    sim.runUntil([&] { return op.openMessageBox() != nullptr; }, sim::kernel::seconds(30));
    ASSERT_NE(op.openMessageBox(), nullptr);
    EXPECT_EQ(host::text::utf8(op.openMessageBox()->text),
              "ERROR: could not open COM port to barcode pod");
    expectTheSimulatedBox(desktopBox, simulatedBoxInFront(op));
    EXPECT_TRUE(op.answer(platform::kIdOk).ok());
    sim.runUntilIdle(sim::kernel::seconds(30));
    EXPECT_TRUE(simulated != nullptr && simulated->ended());
    EXPECT_EQ(debugLines(kCodewick), utf8Lines(sim.handheld().debugLog().texts()));
    Json simulatedLog = Json::array();
    for (const std::string& line : sim.handheld().podLines()->logLines()) {
        simulatedLog.push_back(line);
    }
    EXPECT_EQ(log, simulatedLog);
}

// --- TalvikInfoQuery ---

// The card of the Wine handheld is its drive E: (made with the machine), a volume labelled
// "SD Memory Card" on a folder of the machine's state folder. Whether TalvikInfoQuery finds it
// depends on the store name the card's profile gives.
struct QueryInputs {
    const char* storeName = nullptr;  // the profile's "Name"; none: the default "SD Memory Card"
    int pod = 0;                      // 0: none
    bool library = true;
};

struct QueryRun {
    Json facts;  // the values under "Software\Veltra", sorted
    std::vector<std::string> lines;
};

// The simulated handheld given what the Wine machine gives: no kernel I/O controls of the
// handheld's platform, its card of the size measured there.
QueryRun simulatedInfoQuery(const QueryInputs& inputs, std::uint64_t total, std::uint64_t free) {
    kit::KitSimulation sim;
    sim::machines::Machine& handheld = sim.handheld();
    static_cast<sim::fs::MemoryFileSystem&>(handheld.files())
        .writeFile(u"\\TalvikInfoQuery.exe",
                   sim::machines::makeProgramImage(infoquery::kInfoQueryProgramId));
    auto& devices = *handheld.devices();
    devices.ioControls.failCode(platform::kIoctlBootLoaderInfo, platform::kErrorNotSupported);
    devices.ioControls.failCode(platform::kIoctlPodBoardInfo, platform::kErrorNotSupported);
    if (total != 0) {
        devices.card.setTotalBytes(total);
        devices.card.setFreeBytes(free);
    }
    if (inputs.storeName != nullptr) {
        const std::string name(inputs.storeName);
        handheld.registry().setString(RegistryRoot::kLocalMachine, kCardProfileKey16, u"Name",
                                      std::u16string(name.begin(), name.end()));
    } else {
        handheld.registry().deleteValue(RegistryRoot::kLocalMachine, kCardProfileKey16, u"Name");
    }
    if (inputs.pod != 0) {
        handheld.podLines()->fitPod(static_cast<std::uint8_t>(inputs.pod));
    } else {
        handheld.podLines()->removePod();
    }
    if (!inputs.library) {
        handheld.removeLibrary(u"QXAPI.dll");
    }
    auto process = talvik::testing::started(handheld.startProcess(u"\\TalvikInfoQuery.exe", u""));
    sim.runUntilIdle(sim::kernel::seconds(60));
    EXPECT_TRUE(process != nullptr && process->ended() && process->exitCode() == 0);
    return {simulatedValues(handheld.registry(), RegistryRoot::kLocalMachine, kFactsKey16),
            utf8Lines(handheld.debugLog().texts())};
}

TEST_F(HandheldTest, InfoQueryLeavesTheFactsTheSimulationLeavesForTheSameHandheld) {
    // Worked out by hand: a desktop has no boot loader information (version 0) and no pod board
    // to ask (InstallBarcode 0), so a card from 4294967295 bytes on is a large card for an old
    // boot loader.
    struct Case {
        const char* name;
        QueryInputs inputs;
        bool cardFound;
        const char* podLine;
    };
    const Case cases[] = {
        {"no card of the profile's name, no pod",
         {"Other Card", 0, true},
         false,
         "Error calling QXGetI2CRegister\r\n"},
        {"card and non-shielded pod", {nullptr, 0x21, true}, true, "Barcode Pod found\r\n"},
        {"no platform library", {nullptr, 0x20, false}, true, "ERROR loading QXAPI\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inspector().deleteKey("HKLM", kFactsKey);
        inspector().deleteKey("HKLM", kCardProfileKey);
        inspector().deleteKey("HKLM", kQxapiState);
        if (c.inputs.pod != 0) {
            fitPod(c.inputs.pod);
        }
        ASSERT_TRUE(inspector().setValue("HKLM", kCardProfileKey, "Folder", "sz", "E:\\"));
        if (c.inputs.storeName != nullptr) {
            ASSERT_TRUE(
                inspector().setValue("HKLM", kCardProfileKey, "Name", "sz", c.inputs.storeName));
        }
        restartInspector(c.inputs.library ? std::vector<std::string>{}
                                          : std::vector<std::string>{"WINEDLLOVERRIDES=qxapi=d"});
        clearDebugLog(kInfoQuery);
        const std::uint32_t query = inspector().start(kInfoQuery);
        ASSERT_NE(query, 0u);
        ASSERT_EQ(inspector().waitExit(query, kEndsWithinMs), 0);
        const Json facts = inspector().registryKey("HKLM", kFactsKey);
        const std::vector<std::string> lines = debugLines(kInfoQuery);

        EXPECT_EQ(dumpedValue(facts, "BootVersion"), 0);
        EXPECT_EQ(dumpedValue(facts, "InstallBarcode"), 0);
        EXPECT_EQ(dumpedValue(facts, "InfoDone"), 1);
        std::uint64_t total = 0;
        std::uint64_t free = 0;
        if (c.cardFound) {
            // The card's size is that of the file system its folder lies on.
            struct statvfs fs {};
            ASSERT_EQ(statvfs(machine().cardFolder().c_str(), &fs), 0);
            total = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
            EXPECT_EQ(dumpedValue(facts, "SDResult"), total >= 4294967295u ? 4 : 0);
            EXPECT_EQ(dumpedValue(facts, "SDSize"), static_cast<std::int64_t>(total));
            free =
                static_cast<std::uint64_t>(dumpedValue(facts, "SDFreeSpace").get<std::int64_t>());
            EXPECT_GT(free, 0u);
            EXPECT_LE(free, total);
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[1], " Card total size: " + std::to_string(total) + "\r\n");
        } else {
            EXPECT_EQ(dumpedValue(facts, "SDResult"), 1);
            EXPECT_EQ(dumpedValue(facts, "SDSize"), 0);
            EXPECT_EQ(dumpedValue(facts, "SDFreeSpace"), 0);
        }
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "Talvik Info Query app started\r\n");
        EXPECT_EQ(lines[lines.size() - 2], c.podLine);
        EXPECT_EQ(lines.back(), "Talvik Info Query app exiting\r\n");

        const QueryRun simulated = simulatedInfoQuery(c.inputs, total, free);
        EXPECT_EQ(dumpedValues(facts), simulated.facts);
        EXPECT_EQ(lines, simulated.lines);
    }
    restartInspector({});
}

// --- TalvikLock ---

constexpr char kKeyboardKey[] = "ControlPanel\\Keybd";

// A pixel of one of the lock's pictures as its resources hold it, as 0x00RRGGBB.
std::uint32_t lockPicturePixel(int id, int x, int y) {
    for (const platform::BitmapResource& bitmap : lock::kLockResources.bitmaps) {
        if (bitmap.id.isOrdinal && bitmap.id.ordinal == id) {
            const int row = bitmap.topDown ? y : bitmap.height - 1 - y;
            const std::uint8_t index = bitmap.pixels[static_cast<std::size_t>(row) * bitmap.stride +
                                                     static_cast<std::size_t>(x)];
            return bitmap.palette[index];
        }
    }
    return 0xFFFFFFFFu;
}

// The screen as the inspector saves it: a 24-bit bottom-up BMP file, read once.
class ScreenPicture {
public:
    explicit ScreenPicture(const std::filesystem::path& bmp) {
        std::ifstream in(bmp, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes_.size() >= 54) {
            offset_ = u32(10);
            width_ = static_cast<std::int32_t>(u32(18));
            height_ = static_cast<std::int32_t>(u32(22));
            stride_ = (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t{3};
        }
    }

    // The pixel as 0x00RRGGBB; 0xFFFFFFFF outside the picture.
    std::uint32_t pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return 0xFFFFFFFFu;
        }
        const std::size_t at = offset_ + static_cast<std::size_t>(height_ - 1 - y) * stride_ +
                               static_cast<std::size_t>(x) * 3;
        if (at + 3 > bytes_.size()) {
            return 0xFFFFFFFFu;
        }
        const auto b = static_cast<std::uint8_t>(bytes_[at]);
        const auto g = static_cast<std::uint8_t>(bytes_[at + 1]);
        const auto r = static_cast<std::uint8_t>(bytes_[at + 2]);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }

private:
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }

    std::vector<char> bytes_;
    std::size_t offset_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::size_t stride_ = 0;
};

// The lock on the portrait screen shows its pictures shifted left by 80 pixels.
constexpr int kPortraitShift = 80;

// How many progress cells stand on the screen, one after the other from the first place, as
// the lock's layout record places them.
int cellsOnScreen(const ScreenPicture& screen) {
    contracts::UpdateScreenLayout layout{};
    for (const platform::CustomResource& record : lock::kLockResources.customs) {
        if (record.id.isOrdinal && record.id.ordinal == IDR_UPDATE_SCREEN_LAYOUT) {
            contracts::readUpdateScreenLayout(record.data, &layout);
        }
    }
    constexpr int kCellSide = 15;
    // A row of cells longer than the layout's is looked for too: none may be drawn there.
    const int places = layout.stepCount + 2;
    for (int cell = 0; cell < places; ++cell) {
        const int left = layout.stepX + cell * layout.stepPitch - kPortraitShift;
        for (int y = 0; y < kCellSide; ++y) {
            for (int x = 0; x < kCellSide; ++x) {
                if (screen.pixel(left + x, layout.stepY + y) !=
                    lockPicturePixel(IDB_PROGRESS_CELL, x, y)) {
                    return cell;
                }
            }
        }
    }
    return places;
}

// Consecutive repeats of a line as one: the lock writes its status at every poll, and how many
// polls a status lasts depends on the real time between two writes.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (out.empty() || out.back() != line) {
            out.push_back(line);
        }
    }
    return out;
}

std::string statusLine(std::uint32_t status) {
    return "TalvikLock: Update Status = " + std::to_string(status) + "\r\n";
}

// The simulated handheld's lock with "DesktopUpdate" already at `status`: its debug lines.
std::vector<std::string> simulatedLockAt(std::uint32_t status) {
    kit::KitSimulation sim;
    sim::machines::Machine& handheld = sim.handheld();
    static_cast<sim::fs::MemoryFileSystem&>(handheld.files())
        .writeFile(u"\\TalvikLock.exe", sim::machines::makeProgramImage(lock::kLockProgramId));
    handheld.registry().setDword(RegistryRoot::kLocalMachine, kFactsKey16, u"DesktopUpdate",
                                 status);
    auto process = talvik::testing::started(handheld.startProcess(u"\\TalvikLock.exe", u""));
    sim.runUntilIdle(sim::kernel::seconds(600));
    EXPECT_TRUE(process != nullptr && process->ended());
    return utf8Lines(handheld.debugLog().texts());
}

// The simulated handheld's lock given the statuses as TalvikDesktop writes them, each once the
// lock has read the one before (none written at its start): its window as its first poll shows
// it, and its debug lines.
struct SimulatedLock {
    Json window;
    std::vector<std::string> lines;
};

SimulatedLock simulatedLockThrough(const std::vector<std::uint32_t>& statuses) {
    kit::KitSimulation sim;
    sim::machines::Machine& handheld = sim.handheld();
    static_cast<sim::fs::MemoryFileSystem&>(handheld.files())
        .writeFile(u"\\TalvikLock.exe", sim::machines::makeProgramImage(lock::kLockProgramId));
    auto process = talvik::testing::started(handheld.startProcess(u"\\TalvikLock.exe", u""));
    auto hasRead = [&](std::uint32_t status) {
        const std::u16string line = host::text::utf16(statusLine(status));
        return [&handheld, line] {
            const auto texts = handheld.debugLog().texts();
            return std::find(texts.begin(), texts.end(), line) != texts.end();
        };
    };
    SimulatedLock out;
    sim.runUntil(hasRead(0), sim::kernel::seconds(10));
    const Json snapshot = sim::ui::Operator(handheld).snapshot(sim::ui::SnapshotImages::None);
    if (const Json* window = findWindow(snapshot, [](const Json& w) {
            return w["class"] == "Static" && w["parent"].is_null();
        })) {
        out.window = *window;
    }
    for (const std::uint32_t status : statuses) {
        handheld.registry().setDword(RegistryRoot::kLocalMachine, kFactsKey16, u"DesktopUpdate",
                                     status);
        sim.runUntil(hasRead(status), sim::kernel::seconds(10));
    }
    sim.runUntilIdle(sim::kernel::seconds(600));
    EXPECT_TRUE(process != nullptr && process->ended());
    out.lines = utf8Lines(handheld.debugLog().texts());
    return out;
}

// The lock's window on the desktop against the simulated lock's: what makes it the full-screen
// cover it is.
void expectTheSimulatedLockWindow(const Json& desktop, const Json& simulated) {
    ASSERT_TRUE(simulated.is_object());
    for (const char* field : {"class", "text", "rect", "client", "visible", "enabled"}) {
        EXPECT_EQ(desktop[field], simulated[field]) << field;
    }
    // Documented: a desktop's top-level window clips its siblings, and the desktop's full screen
    // keeps the window above the desktop's own task bar (topmost), where the handheld hides its
    // task bar instead. The lock has neither frame nor caption on either system.
    constexpr std::uint32_t kWsClipSiblings = 0x04000000;
    constexpr std::uint32_t kWsExTopmost = 0x00000008;
    EXPECT_EQ(desktop["style"].get<std::uint32_t>() & ~kWsClipSiblings,
              simulated["style"].get<std::uint32_t>());
    EXPECT_TRUE(desktop["topmost"].get<bool>());
    EXPECT_FALSE(simulated["topmost"].get<bool>());
    EXPECT_EQ(desktop["exStyle"].get<std::uint32_t>() & ~kWsExTopmost,
              simulated["exStyle"].get<std::uint32_t>());
}

TEST_F(HandheldTest, LockCoversTheScreenUntilTheDesktopSaysTheStagingIsComplete) {
    inspector().deleteValue("HKLM", kFactsKey, "DesktopUpdate");
    ASSERT_TRUE(inspector().setValue("HKCU", kKeyboardKey, "Disabled", "dword", "0"));
    clearDebugLog(kLock);
    const std::uint32_t lockProcess = inspector().start(kLock);
    ASSERT_NE(lockProcess, 0u);
    bool shown = false;
    const Json screen = inspector().waitWindow("TalvikLock.exe", "", kShowsWithinMs, &shown);
    ASSERT_TRUE(shown) << screen.dump();
    const Json* window = findWindow(screen, [](const Json& w) {
        return w["program"] == "TalvikLock.exe" && w["class"] == "Static" && w["visible"] == true;
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((*window)["rect"], Json({{"left", 0}, {"top", 0}, {"right", 480}, {"bottom", 640}}));
    EXPECT_TRUE((*window)["topmost"].get<bool>());
    EXPECT_EQ((*window)["text"], "");
    // Locked: the keyboard's setting is on while the lock shows.
    bool locked = false;
    for (int poll = 0; poll < 100 && !locked; ++poll) {
        locked = dumpedValue(inspector().registryKey("HKCU", kKeyboardKey), "Disabled") == 1;
        if (!locked) {
            inspector().call({"wait-exit", std::to_string(lockProcess), "50"});
        }
    }
    EXPECT_TRUE(locked);
    // The background, from (80, 0) of the picture in portrait, where no other picture lies.
    saveScreen("lock");
    const std::filesystem::path shot = machine().state() / "lock.bmp";
    const ScreenPicture picture(shot);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 600}, std::pair{470, 20}}) {
        EXPECT_EQ(picture.pixel(x, y), lockPicturePixel(IDB_BACKGROUND, x + kPortraitShift, y))
            << x << "," << y;
    }

    ASSERT_TRUE(inspector().setValue("HKLM", kFactsKey, "DesktopUpdate", "dword", "500"));
    EXPECT_EQ(inspector().waitExit(lockProcess, kEndsWithinMs), 0);
    const std::vector<std::string> lines = debugLines(kLock);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "Progress Thread starting\r\n");
    EXPECT_EQ(lines[1], "TalvikLock: Update Status = 0\r\n");
    EXPECT_EQ(lines[lines.size() - 3], "TalvikLock: Update Status = 500\r\n");
    EXPECT_EQ(lines[lines.size() - 2], "Progress Thread exiting\r\n");
    EXPECT_EQ(lines.back(), "Main thread exiting\r\n");
    // Unlocked, the status gone, and the power call made after a complete staging.
    EXPECT_EQ(dumpedValue(inspector().registryKey("HKCU", kKeyboardKey), "Disabled"), 0);
    EXPECT_TRUE(dumpedValue(inspector().registryKey("HKLM", kFactsKey), "DesktopUpdate").is_null());
    const Json state = inspector().registryKey("HKLM", kQxapiState);
    EXPECT_EQ(dumpedValue(state, "Power"), 2);
    EXPECT_EQ(dumpedValue(state, "Log"), Json::array({"QXSetPower(0x00000002) = 1"}));
}

TEST_F(HandheldTest, LockEndsAtItsFirstPollOnAFailedStatusLeftFromBefore) {
    ASSERT_TRUE(inspector().setValue("HKLM", kFactsKey, "DesktopUpdate", "dword", "1000"));
    clearDebugLog(kLock);
    const std::uint32_t lockProcess = inspector().start(kLock);
    ASSERT_NE(lockProcess, 0u);
    EXPECT_EQ(inspector().waitExit(lockProcess, kEndsWithinMs), 0);
    EXPECT_EQ(debugLines(kLock), simulatedLockAt(1000));
    EXPECT_TRUE(dumpedValue(inspector().registryKey("HKLM", kFactsKey), "DesktopUpdate").is_null());
    // No power call after a failed staging.
    EXPECT_TRUE(inspector().registryKey("HKLM", kQxapiState).is_null());
}

// The lock reads the status as TalvikDesktop writes it while the OS image is copied, shows one
// cell more than the status at each poll (at most the layout's twelve), and ends at a failed
// staging without the power call. Each status waits for the lock's next poll, three seconds of
// real time; the lock's seven-minute limit is not waited for (the desktop's clock cannot be run
// faster without changing the program): the simulation's tests end it in virtual time.
TEST_F(HandheldTest, LockShowsTheStatusesTheDesktopWritesAndEndsAtAFailedStaging) {
    inspector().deleteValue("HKLM", kFactsKey, "DesktopUpdate");
    ASSERT_TRUE(inspector().setValue("HKCU", kKeyboardKey, "Disabled", "dword", "0"));
    clearDebugLog(kLock);
    const std::string log = "C:\\TalvikLock.log";
    const std::uint32_t lockProcess = inspector().start(kLock);
    ASSERT_NE(lockProcess, 0u);
    struct Step {
        std::uint32_t status;  // 0: none written yet
        int cells;
    };
    const Step steps[] = {{0, 1}, {3, 4}, {11, 12}, {499, 12}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        if (step.status != 0) {
            ASSERT_TRUE(inspector().setValue("HKLM", kFactsKey, "DesktopUpdate", "dword",
                                             std::to_string(step.status)));
        }
        std::string line = statusLine(step.status);
        line.resize(line.size() - 2);
        ASSERT_EQ(inspector().call({"wait-file", log, line, std::to_string(kShowsWithinMs)}).code,
                  0);
        // The cells are drawn right after the line and are on the screen as soon as they are
        // drawn (a desktop that kept them back until the lock's next poll, three seconds
        // later, would fail here): the screen is read for at most half a second.
        int cells = -1;
        for (int looks = 0; looks < 10 && cells != step.cells; ++looks) {
            if (looks > 0) {
                inspector().call({"wait-exit", std::to_string(lockProcess), "50"});
            }
            saveScreen("lock-cells");
            cells = cellsOnScreen(ScreenPicture(machine().state() / "lock-cells.bmp"));
        }
        EXPECT_EQ(cells, step.cells);
    }
    const Json screen = inspector().tree("TalvikLock.exe");
    const Json* window = findWindow(screen, [](const Json& w) {
        return w["program"] == "TalvikLock.exe" && w["class"] == "Static" && w["visible"] == true;
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dumpedValue(inspector().registryKey("HKCU", kKeyboardKey), "Disabled"), 1);

    ASSERT_TRUE(inspector().setValue("HKLM", kFactsKey, "DesktopUpdate", "dword", "1000"));
    EXPECT_EQ(inspector().waitExit(lockProcess, kEndsWithinMs), 0);
    // Unlocked, the status gone, and no power call after a failed staging.
    EXPECT_EQ(dumpedValue(inspector().registryKey("HKCU", kKeyboardKey), "Disabled"), 0);
    EXPECT_TRUE(dumpedValue(inspector().registryKey("HKLM", kFactsKey), "DesktopUpdate").is_null());
    EXPECT_TRUE(inspector().registryKey("HKLM", kQxapiState).is_null());

    // The simulated lock given the same statuses reads them in the same order and ends with the
    // same lines, and its window is the desktop's.
    const SimulatedLock simulated = simulatedLockThrough({3, 11, 499, 1000});
    EXPECT_EQ(withoutRepeats(debugLines(kLock)), withoutRepeats(simulated.lines));
    expectTheSimulatedLockWindow(*window, simulated.window);
}

// --- Pressling and the events' data values ---

TEST_F(HandheldTest, PresslingSetsThePresslingEvent) {
    ASSERT_EQ(inspector().call({"event-open", "PresslingEvent"}).code, 0);
    const std::uint32_t pressling = inspector().start(kPressling);
    ASSERT_NE(pressling, 0u);
    EXPECT_EQ(inspector().waitExit(pressling, kEndsWithinMs), 0);
    EXPECT_EQ(inspector().call({"event-wait", "PresslingEvent", "0"}).code, 0);
}

TEST_F(HandheldTest, ANamedEventsDataValueIsSharedByTheProcessesThatHoldIt) {
    const std::uint32_t holder =
        inspector().start(kBackendCheck, "hold TalvikCheckEvent 4242 60000");
    ASSERT_NE(holder, 0u);
    // The reader opens the same event in its own process and reads the holder's value.
    std::int64_t read = -1;
    for (int attempt = 0; attempt < 50 && read != 4242; ++attempt) {
        const std::uint32_t reader = inspector().start(kBackendCheck, "get TalvikCheckEvent");
        read = inspector().waitExit(reader, kEndsWithinMs);
    }
    EXPECT_EQ(read, 4242);
    // The value goes with the last handle of the event.
    ASSERT_EQ(inspector().call({"end", std::to_string(holder)}).code, 0);
    const std::uint32_t late = inspector().start(kBackendCheck, "get TalvikCheckEvent");
    EXPECT_EQ(inspector().waitExit(late, kEndsWithinMs), 0);
}

}  // namespace
}  // namespace talvik::wine

int main(int argc, char** argv) {
    return talvik::wine::runWineTests(argc, argv);
}
