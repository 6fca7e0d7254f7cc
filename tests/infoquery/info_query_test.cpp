// TalvikInfoQuery on the handheld: the six facts it leaves for the desktop, in every situation
// of card, boot loader, pod and library, and its debug lines.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contracts/device_facts.h"
#include "infoquery/info_query.h"
#include "infoquery/info_query_program.h"
#include "kit/kit_simulation.h"
#include "platform/device_io.h"
#include "sim/fs/memory_file_system.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "tests/support/recording_registry.h"
#include "tests/support/started_process.h"

namespace infoquery {

// The six values as the handheld's registry holds them afterwards; missing ones are empty.
struct Facts {
    // An optional keeps a value that was never written apart from a written 0, which several
    // situations below expect.
    std::optional<std::uint32_t> bootVersion;
    std::optional<std::uint32_t> sdResult;
    // The two sizes are 64-bit registry values; the 8589934592-byte card below would not fit in 32
    // bits.
    std::optional<std::uint64_t> sdSize;
    std::optional<std::uint64_t> sdFreeSpace;
    std::optional<std::uint32_t> installBarcode;
    std::optional<std::uint32_t> infoDone;
    // Compares field by field, so a missing value differs from 0 and one EXPECT_EQ covers the
    // whole set.
    friend bool operator==(const Facts&, const Facts&) = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Facts and outside the unnamed one.
void PrintTo(const Facts& f, std::ostream* os) {
    // The generic parameter lets one lambda print both the 32-bit and the 64-bit optionals.
    auto show = [&](const char* name, auto value) {
        *os << name << "=";
        if (value) {
            *os << *value;
        } else {
            *os << "-";
        }
        *os << " ";
    };
    show("BootVersion", f.bootVersion);
    show("SDResult", f.sdResult);
    show("SDSize", f.sdSize);
    show("SDFreeSpace", f.sdFreeSpace);
    show("InstallBarcode", f.installBarcode);
    show("InfoDone", f.infoDone);
}

namespace {

using sim::machines::Simulation;
using sim::registry::RegistryRoot;

// 2 GiB, or 2147483648 bytes; kCardSize below spells out the same number and must change with it.
constexpr std::uint64_t kCardBytes = 2ull << 30;
constexpr std::uint64_t kCardFree = 300ull << 20;

struct QueryRun {
    Facts facts;
    std::vector<std::u16string> debugLines;
    // Stays 99 when the process did not start or had not ended in time, so a check for exit code 0
    // then fails.
    std::uint32_t exitCode = 99;
};

// A handheld as the factory leaves it, with a known card, and TalvikInfoQuery installed at the
// device root; `setup` changes the world before the program runs.
QueryRun runInfoQuery(const std::function<void(Simulation&)>& setup) {
    kit::KitSimulation sim;
    sim.programs().add({kInfoQueryProgramId, &infoQueryMain});
    static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files())
        .writeFile(u"\\TalvikInfoQuery.exe", sim::machines::makeProgramImage(kInfoQueryProgramId));
    // The known card is set before setup is called, so a case can override the size, the free
    // space or even the program image just written.
    sim.handheld().devices()->card.setTotalBytes(kCardBytes);
    sim.handheld().devices()->card.setFreeBytes(kCardFree);
    setup(sim);
    auto process =
        talvik::testing::started(sim.handheld().startProcess(u"\\TalvikInfoQuery.exe", u""));
    EXPECT_NE(process, nullptr);
    // Simulated time, bounded so that a program that never goes idle cannot hang the test; the
    // ended() check below tells whether it finished.
    sim.runUntilIdle(sim::kernel::seconds(60));
    QueryRun run;
    if (process != nullptr && process->ended()) {
        run.exitCode = process->exitCode();
    }
    auto& registry = sim.handheld().registry();
    const auto root = RegistryRoot::kLocalMachine;
    // Filled by position, so this order must match the fields of Facts; swapping two values of the
    // same width would still compile.
    run.facts = {registry.getDword(root, contracts::kFactsKey, contracts::kBootVersionValue),
                 registry.getDword(root, contracts::kFactsKey, contracts::kSdResultValue),
                 registry.getQword(root, contracts::kFactsKey, contracts::kSdSizeValue),
                 registry.getQword(root, contracts::kFactsKey, contracts::kSdFreeSpaceValue),
                 registry.getDword(root, contracts::kFactsKey, contracts::kInstallBarcodeValue),
                 registry.getDword(root, contracts::kFactsKey, contracts::kInfoDoneValue)};
    run.debugLines = sim.handheld().debugLog().texts();
    return run;
}

const std::u16string kStarted = u"Talvik Info Query app started\r\n";
const std::u16string kExiting = u"Talvik Info Query app exiting\r\n";
const std::u16string kPodFound = u"Barcode Pod found\r\n";
const std::u16string kCardSize = u" Card total size: 2147483648\r\n";

// The result is dereferenced without a check, so the simulated handheld must have its devices.
sim::hw::HandheldDevices& devices(Simulation& sim) {
    return *sim.handheld().devices();
}

// Sets the text from which the query parses its boot version; "12.07.3", for example, must come
// out as 12.
void setBoot(Simulation& sim, std::u16string_view text) {
    devices(sim).ioControls.setBootLoaderVersion(text);
}

// Removes a value from the card profile, which is a different situation from a value that is
// present but empty; the folder cases below expect different results for the two.
void deleteProfileValue(Simulation& sim, const char16_t* name) {
    sim.handheld().registry().deleteValue(RegistryRoot::kLocalMachine, contracts::kCardProfileKey,
                                          name);
}

// One situation: setup changes the world, facts and debugLines are what the run must leave. The
// debug lines are compared whole and in order, so an extra message fails too.
struct Case {
    const char* name;
    std::function<void(Simulation&)> setup;
    Facts facts;
    std::vector<std::u16string> debugLines;
};

TEST(InfoQueryTest, LeavesTheSixFactsForEverySituation) {
    // The facts read boot version, card result, card size, free space, barcode, done. The first
    // row is the undisturbed handheld: boot 10, result 0, both sizes known, barcode 1 and done 1.
    // The last number is 1 in every row, because a failed lookup must not keep the query from
    // finishing.
    const Case cases[] = {
        {"card and pod",
         [](Simulation&) {},
         {10, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        // The boot version is still read and the pod still looked for.
        {"no card",
         [](Simulation& sim) { devices(sim).card.remove(); },
         {10, contracts::SdNoCard, 0, 0, 1, 1},
         {kStarted, kPodFound, kExiting}},
        {"profile without a name matches the default store name",
         [](Simulation& sim) { deleteProfileValue(sim, contracts::kCardNameValue); },
         {10, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"store name compared exactly",
         [](Simulation& sim) {
             // Differs from the default store name in letter case. With the profile's name deleted
             // the query falls back to that default, which must then not match, so the card counts
             // as absent.
             devices(sim).card.setStoreName(u"sd memory card");
             deleteProfileValue(sim, contracts::kCardNameValue);
         },
         {10, contracts::SdNoCard, 0, 0, 1, 1},
         {kStarted, kPodFound, kExiting}},
        {"read-only card",
         [](Simulation& sim) { devices(sim).card.setReadOnly(true); },
         {10, contracts::SdReadOnly, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"4294967295 bytes with boot 8",
         [](Simulation& sim) {
             // The arguments multiply to the card size, so a unit of 1 allows an exact byte count.
             // 4294967295 is 2^32 - 1, the smallest size reported here as too large for boot 8;
             // its size and free space are still written.
             devices(sim).card.setGeometry(4294967295ull, 1);
             setBoot(sim, u"8.0");
         },
         {8, contracts::SdLargeCardOldBoot, 4294967295ull, kCardFree, 1, 1},
         {kStarted, u" Card total size: 4294967295\r\n", kPodFound, kExiting}},
        {"4294967294 bytes with boot 8",
         [](Simulation& sim) {
             // One byte below the limit, so the same boot version gives result 0.
             devices(sim).card.setGeometry(4294967294ull, 1);
             setBoot(sim, u"8.0");
         },
         {8, 0, 4294967294ull, kCardFree, 1, 1},
         {kStarted, u" Card total size: 4294967294\r\n", kPodFound, kExiting}},
        {"large card with boot 9",
         [](Simulation& sim) {
             // 2^24 times 512 is 2^33 bytes, beyond 32 bits. Boot 9 accepts the large card, and
             // the debug line must print all ten digits.
             devices(sim).card.setGeometry(1ull << 24, 512);
             setBoot(sim, u"V9");
         },
         {9, 0, 1ull << 33, kCardFree, 1, 1},
         {kStarted, u" Card total size: 8589934592\r\n", kPodFound, kExiting}},
        {"free space unknown",
         [](Simulation& sim) {
             // The card size was already read and logged, yet SDSize is expected as 0 along with
             // the free space: with this result neither size is passed on.
             devices(sim).storage.failCall(sim::hw::StorageCall::FreeSpace,
                                           platform::kErrorGenFailure);
         },
         {10, contracts::SdNoFreeSpaceInfo, 0, 0, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        // The default folder "SD Card" is not where this card is mounted.
        {"no folder value",
         [](Simulation& sim) { deleteProfileValue(sim, contracts::kCardFolderValue); },
         {10, contracts::SdNoFreeSpaceInfo, 0, 0, 1, 1},
         {kStarted, kCardSize, u"ERROR getting folder name for SD Card\r\n", kPodFound, kExiting}},
        // An empty folder name would measure the device's own store: there is no card to use.
        {"empty folder value",
         [](Simulation& sim) {
             // The value exists but is empty, so no folder error is logged, unlike the case above
             // where it is missing.
             sim.handheld().registry().setString(RegistryRoot::kLocalMachine,
                                                 contracts::kCardProfileKey,
                                                 contracts::kCardFolderValue, u"");
         },
         {10, contracts::SdNoCard, 0, 0, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"boot version 12",
         [](Simulation& sim) { setBoot(sim, u"12.07.3"); },
         {12, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"boot version after more than 8 characters",
         [](Simulation& sim) { setBoot(sim, u"BOOTLDR v9"); },
         {0, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"boot information unavailable",
         [](Simulation& sim) {
             // The version falls back to a written 0 instead of staying missing, and the card and
             // pod steps go on as usual.
             devices(sim).ioControls.failCode(platform::kIoctlBootLoaderInfo,
                                              platform::kErrorNotSupported);
         },
         {0, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"no platform library",
         [](Simulation& sim) { sim.handheld().removeLibrary(u"QXAPI.dll"); },
         {10, 0, kCardBytes, kCardFree, 0, 1},
         {kStarted, kCardSize, u"ERROR loading QXAPI\r\n", kExiting}},
        {"pod 0x21",
         [](Simulation& sim) { sim.handheld().podLines()->fitPod(0x21); },
         {10, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"pod 0x40 is no pod",
         [](Simulation& sim) { sim.handheld().podLines()->fitPod(0x40); },
         {10, 0, kCardBytes, kCardFree, 0, 1},
         {kStarted, kCardSize, kExiting}},
        {"no pod answers",
         [](Simulation& sim) { sim.handheld().podLines()->removePod(); },
         {10, 0, kCardBytes, kCardFree, 0, 1},
         {kStarted, kCardSize, u"Error calling QXGetI2CRegister\r\n", kExiting}},
        {"pod on a board without the engine",
         [](Simulation& sim) { devices(sim).ioControls.setPodBoardId(0x00054435u); },
         {10, 0, kCardBytes, kCardFree, 0, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"second barcode board",
         [](Simulation& sim) { devices(sim).ioControls.setPodBoardId(0x00054634u); },
         {10, 0, kCardBytes, kCardFree, 1, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
        {"board query fails",
         [](Simulation& sim) {
             // The pod has already answered, so "Barcode Pod found" is still logged; without the
             // board's identity the barcode fact stays 0.
             devices(sim).ioControls.failCode(platform::kIoctlPodBoardInfo,
                                              platform::kErrorGenFailure);
         },
         {10, 0, kCardBytes, kCardFree, 0, 1},
         {kStarted, kCardSize, kPodFound, kExiting}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh simulation, so nothing a setup changes can reach the next one.
        const QueryRun run = runInfoQuery(c.setup);
        EXPECT_EQ(run.facts, c.facts);
        EXPECT_EQ(run.debugLines, c.debugLines);
        // The exit code is 0 even when facts could not be found; problems show in the facts and
        // debug lines instead.
        EXPECT_EQ(run.exitCode, 0u);
    }
}

// Runs the query with its registry watched.
struct WatchedRun {
    // The names in the order the query tried to set them, including those whose write was made to
    // fail.
    std::vector<std::u16string> valuesSet;
    std::vector<std::u16string> debugLines;
    Facts facts;
};

// watchedQuery receives only the system, so its inputs and its result travel through these
// globals. runWatched sets them before the simulation runs and clears them afterwards; gFailing
// and gValuesSet must not be null while the program runs.
std::set<std::u16string>* gFailing = nullptr;
bool gFailingCreate = false;
std::vector<std::u16string>* gValuesSet = nullptr;

std::uint32_t watchedQuery(platform::System& system) {
    // Stands between the query and the handheld's registry: it records each set and fails the
    // chosen ones, while the others still reach the real registry, where runInfoQuery reads the
    // facts.
    talvik::testing::RecordingRegistry watched(system.registry());
    watched.failingValues = *gFailing;
    watched.failingCreate = gFailingCreate;
    // The query takes its registry apart from the system, which is what lets the recording one be
    // put in.
    InfoQuery query(system, watched);
    // The exit code is kept so that the recorded names can be copied out before the recorder is
    // destroyed on return.
    const std::uint32_t exitCode = query.run();
    *gValuesSet = watched.valuesSet;
    return exitCode;
}

// failing is taken by value and result is a local, so both outlive the run that uses their
// addresses.
WatchedRun runWatched(std::set<std::u16string> failing, bool failingCreate = false) {
    WatchedRun result;
    gFailing = &failing;
    gFailingCreate = failingCreate;
    gValuesSet = &result.valuesSet;
    // This setup is called after the normal image has been written and before the process starts.
    // Writing to the same path replaces that image, so the start by path runs watchedQuery
    // instead.
    const QueryRun run = runInfoQuery([](Simulation& sim) {
        sim.programs().add({"watched-infoquery", &watchedQuery});
        static_cast<sim::fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\TalvikInfoQuery.exe",
                       sim::machines::makeProgramImage("watched-infoquery"));
    });
    // Cleared because they would otherwise point at locals that are gone once this function
    // returns.
    gFailing = nullptr;
    gFailingCreate = false;
    gValuesSet = nullptr;
    result.debugLines = run.debugLines;
    result.facts = run.facts;
    return result;
}

// InfoDone tells a waiting reader that the facts are complete, so writing it earlier could let
// that reader see a partial set.
TEST(InfoQueryTest, WritesTheValuesInOrderWithInfoDoneLast) {
    const WatchedRun run = runWatched({});
    EXPECT_EQ(run.valuesSet,
              (std::vector<std::u16string>{u"BootVersion", u"SDResult", u"SDSize", u"SDFreeSpace",
                                           u"InstallBarcode", u"InfoDone"}));
}

TEST(InfoQueryTest, ValueThatCannotBeSetIsReportedAndTheNextIsStillWritten) {
    // One failure in the middle and one at the end: the first shows that later values are still
    // tried, the second that the program still reaches its exit message.
    const WatchedRun run = runWatched({u"SDSize", u"InfoDone"});
    EXPECT_EQ(run.valuesSet.size(), 6u);
    // The registry errors come after the card and pod messages because all facts are gathered
    // before the first one is written.
    EXPECT_EQ(run.debugLines,
              (std::vector<std::u16string>{
                  kStarted, kCardSize, kPodFound, u"ERROR setting SDSize registry value\r\n",
                  u"ERROR setting InfoDone registry value\r\n", kExiting}));
    EXPECT_FALSE(run.facts.sdSize.has_value());
    // SDFreeSpace directly follows the failed SDSize in the write order, so its presence proves
    // that the loss of one value does not stop the next.
    EXPECT_EQ(run.facts.sdFreeSpace, kCardFree);
    EXPECT_FALSE(run.facts.infoDone.has_value());
}

// The desktop then times out waiting for "InfoDone"; the program itself says nothing.
TEST(InfoQueryTest, KeyThatCannotBeCreatedLeavesNothingAndNoMessage) {
    const WatchedRun run = runWatched({}, true);
    // Without the key no value is even tried, so the recorder stays empty and no "ERROR setting"
    // line appears.
    EXPECT_TRUE(run.valuesSet.empty());
    EXPECT_EQ(run.debugLines,
              (std::vector<std::u16string>{kStarted, kCardSize, kPodFound, kExiting}));
    // A default Facts has six empty optionals, so this also rules out values written as 0.
    EXPECT_EQ(run.facts, Facts{});
}

}  // namespace
}  // namespace infoquery
