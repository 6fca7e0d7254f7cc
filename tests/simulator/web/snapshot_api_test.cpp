// Snapshots of the whole simulation by name over the web API, against a running simulation: a
// snapshot saved, the simulation changed, the snapshot loaded, and every piece is back (both
// registries, files, the card's files and settings, the pod, the cradle, the rotation), while
// the page hears of the new screens; names that could leave the snapshots' folder are refused;
// a snapshot that cannot be read leaves the running simulation as it was; without a state
// folder, or while something outside holds the simulation, saving and loading are refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/kit_programs.h"
#include "platform/results.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/web/snapshot_store.h"
#include "tests/simulator/web/web_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;
using sim::machines::Simulation;
using sim::registry::RegistryRoot;
using simulator::web::SnapshotStore;

constexpr char16_t kPieceKey[] = u"Software\\SnapshotTest";
constexpr char16_t kNote[] = u"\\My Documents\\note.txt";
constexpr char16_t kStaged[] = u"\\Update\\staged.bin";
constexpr char kNoStateFolder[] = "no state folder";

// The pieces of a simulation the test changes, as text to compare.
std::string pieces(Simulation& simulation) {
    auto& handheld = simulation.handheld();
    auto& card = handheld.devices()->card;
    std::string note;
    std::string staged;
    // A file that is missing reads as empty.
    simulator::readMachineFile(handheld.files(), kNote, &note);
    simulator::readMachineFile(card.files(), kStaged, &staged);
    const auto handheldValue = handheld.registry().getDword(RegistryRoot::kCurrentUser, kPieceKey, u"V");
    const auto pcValue = simulation.pc().registry().getDword(RegistryRoot::kLocalMachine, kPieceKey, u"V");
    return "handheld " + std::to_string(handheldValue.value_or(0)) + " pc " +
           std::to_string(pcValue.value_or(0)) + " note '" + note + "' staged '" + staged +
           "' card " + std::to_string(card.present()) + std::to_string(card.readOnly()) + " " +
           std::to_string(card.totalBytes()) + " " + std::to_string(card.freeBytes()) + " pod " +
           std::to_string(handheld.podLines()->podFitted()) + " cradled " +
           std::to_string(simulation.cradleLink().cradled()) + " rotation " +
           std::to_string(handheld.windows().display().orientation());
}

// Gives every piece a value that tells `round` apart from the others and from the factory.
void change(Simulation& simulation, std::uint32_t round) {
    auto& handheld = simulation.handheld();
    const std::string text = "round " + std::to_string(round);
    ASSERT_TRUE(handheld.registry().setDword(RegistryRoot::kCurrentUser, kPieceKey, u"V", round));
    ASSERT_TRUE(simulation.pc().registry().setDword(RegistryRoot::kLocalMachine, kPieceKey, u"V",
                                                    round * 10));
    ASSERT_EQ(simulator::writeMachineFile(handheld.files(), kNote, text), platform::kErrorSuccess);
    auto& card = handheld.devices()->card;
    ASSERT_EQ(simulator::writeMachineFile(card.files(), kStaged, text), platform::kErrorSuccess);
    card.setTotalBytes((64ull + round) * 1024 * 1024);
    card.setFreeBytes(4096ull * round);
    card.setReadOnly(round % 2 == 1);
    if (round % 2 == 1) {
        handheld.podLines()->removePod();
        simulation.cradleLink().uncradle();
    } else {
        handheld.podLines()->fitPod(handheld.podLines()->podIdentification());
        simulation.cradleLink().cradle();
    }
    ASSERT_TRUE(handheld.windows().rotate(round % 2 == 1 ? platform::kDmdo90 : platform::kDmdo0));
}

class SnapshotApiTest : public talvik::testing::WebFixture {
protected:
    SnapshotApiTest() : WebFixture(&store_) {}

    void SetUp() override {
        ASSERT_FALSE(state_.path().empty());
        WebFixture::SetUp();
    }

    httplib::Result snapshot(const std::string& what, const json& body) {
        return post("/api/snapshots/" + what, body.dump());
    }
    std::string error(const httplib::Result& answer) {
        return json::parse(answer->body).value("error", "");
    }
    std::string runningPieces() {
        return onSimulation([this] { return pieces(*simulation_); });
    }
    void changeRunning(std::uint32_t round) {
        onSimulation([&] {
            change(*simulation_, round);
            return 0;
        });
    }

    talvik::testing::TempFolder state_{"snapshots"};
    SnapshotStore store_{state_.path()};
};

TEST_F(SnapshotApiTest, LoadBringsBackEveryPieceSaved) {
    changeRunning(1);
    const std::string saved = runningPieces();
    const auto answer = snapshot("save", {{"name", "first round"}});
    ASSERT_EQ(answer->status, 200) << answer->body;

    changeRunning(2);
    ASSERT_NE(runningPieces(), saved);
    const Simulation* before = onSimulation([this] { return static_cast<Simulation*>(simulation_.get()); });
    const std::uint64_t shownBefore = onSimulation(
        [this] { return simulation_->handheld().windows().composer().frames().version(); });
    std::uint64_t cursor = 0;
    while (events_.next(cursor, 0)) {
    }

    const auto loaded = snapshot("load", {{"name", "first round"}});
    ASSERT_EQ(loaded->status, 200) << loaded->body;
    EXPECT_EQ(json::parse(loaded->body)["loaded"], "first round");
    EXPECT_NE(onSimulation([this] { return static_cast<Simulation*>(simulation_.get()); }), before);
    EXPECT_EQ(runningPieces(), saved);
    // The loaded handheld boots, as at a start.
    EXPECT_TRUE(onSimulation([this] {
        return !simulation_->handheld().running(kit::kCodewick.programId).empty();
    }));
    // Its screen is told of under a version the page has not shown, so the page draws it whole.
    bool told = false;
    while (auto event = events_.next(cursor, 2000)) {
        const json data = json::parse(event->json);
        if (event->type == "screen" && data["machine"] == "handheld") {
            EXPECT_GT(data["version"].get<std::uint64_t>(), shownBefore) << event->json;
            told = true;
            break;
        }
    }
    EXPECT_TRUE(told);
}

TEST_F(SnapshotApiTest, TakenNameIsSavedOverOnlyWhenAsked) {
    changeRunning(1);
    ASSERT_EQ(snapshot("save", {{"name", "kept"}})->status, 200);
    changeRunning(2);
    const std::string second = runningPieces();
    const auto taken = snapshot("save", {{"name", "kept"}});
    EXPECT_EQ(taken->status, 409);
    EXPECT_NE(error(taken).find("overwrite"), std::string::npos) << taken->body;
    ASSERT_EQ(snapshot("save", {{"name", "kept"}, {"overwrite", true}})->status, 200);
    // The state it replaced is its backup, as the state folder keeps it.
    EXPECT_TRUE(std::filesystem::exists(state_.path() / "snapshots" / "kept" / "backup"));

    changeRunning(3);
    ASSERT_EQ(snapshot("load", {{"name", "kept"}})->status, 200);
    EXPECT_EQ(runningPieces(), second);
}

TEST_F(SnapshotApiTest, ListNamesEachWithItsTimeAndDeleteRemovesIt) {
    ASSERT_EQ(snapshot("save", {{"name", "b"}})->status, 200);
    ASSERT_EQ(snapshot("save", {{"name", "A.1"}})->status, 200);
    const json listed = json::parse(client_->Get("/api/snapshots")->body);
    ASSERT_EQ(listed["snapshots"].size(), 2u) << listed;
    EXPECT_EQ(listed["snapshots"][0]["name"], "A.1");
    EXPECT_EQ(listed["snapshots"][1]["name"], "b");
    // An ISO 8601 time in UTC: 2026-12-21T09:30:12Z.
    EXPECT_EQ(listed["snapshots"][0]["saved"].get<std::string>().size(), 20u) << listed;

    ASSERT_EQ(snapshot("delete", {{"name", "b"}})->status, 200);
    EXPECT_FALSE(std::filesystem::exists(state_.path() / "snapshots" / "b"));
    EXPECT_EQ(json::parse(client_->Get("/api/snapshots")->body)["snapshots"].size(), 1u);
    for (const char* what : {"delete", "load"}) {
        const auto missing = snapshot(what, {{"name", "b"}});
        EXPECT_EQ(missing->status, 404) << what;
        EXPECT_EQ(error(missing), "no snapshot is named \"b\"");
    }
}

// A name becomes a folder's name: nothing that could reach outside the snapshots' folder, or
// name another folder than the one it says, is taken.
TEST_F(SnapshotApiTest, NamesOutsideThePlainCharactersAreRefused) {
    std::filesystem::create_directories(state_.path() / "snapshots");
    const std::string refusedNames[] = {"",     ".",          "..",     "../escape", "a/b",
                                        "a\\b", "/etc",       "tab\tx", "new\nline", "caf\u00e9",
                                        "x:y",  "star*", std::string(65, 'n'), std::string("nul\0x", 5)};
    for (const std::string& name : refusedNames) {
        SCOPED_TRACE(json(name).dump());
        const auto answer = snapshot("save", {{"name", name}});
        ASSERT_EQ(answer->status, 400) << answer->body;
        EXPECT_NE(error(answer).find("a letter (A to Z, a to z), a digit, a blank, '-', '_' or '.'"),
                  std::string::npos)
            << answer->body;
        EXPECT_EQ(snapshot("load", {{"name", name}})->status, 400);
        EXPECT_EQ(snapshot("delete", {{"name", name}})->status, 400);
    }
    EXPECT_TRUE(std::filesystem::is_empty(state_.path() / "snapshots"));
    EXPECT_FALSE(std::filesystem::exists(state_.path() / "escape"));
    for (const std::string& name : {std::string("Before the update 2.0_b-1"), std::string(64, 'n')}) {
        EXPECT_EQ(snapshot("save", {{"name", name}})->status, 200) << name;
    }
    EXPECT_EQ(snapshot("save", json::object())->status, 400);
    EXPECT_EQ(snapshot("save", {{"name", 7}})->status, 400);
    EXPECT_EQ(snapshot("save", {{"name", "x"}, {"overwrite", "yes"}})->status, 400);
}

TEST_F(SnapshotApiTest, SnapshotThatCannotBeReadLeavesTheRunningSimulationAlone) {
    ASSERT_EQ(snapshot("save", {{"name", "broken"}})->status, 200);
    const std::filesystem::path devices =
        state_.path() / "snapshots" / "broken" / "current" / "devices.json";
    std::ofstream(devices, std::ios::trunc) << "{\"format\": 1, \"rotation\": {}}";
    changeRunning(1);
    const std::string running = runningPieces();
    const Simulation* before = onSimulation([this] { return static_cast<Simulation*>(simulation_.get()); });

    const auto answer = snapshot("load", {{"name", "broken"}});
    ASSERT_EQ(answer->status, 422) << answer->body;
    EXPECT_NE(error(answer).find("the snapshot \"broken\" cannot be read"), std::string::npos)
        << answer->body;
    EXPECT_EQ(onSimulation([this] { return static_cast<Simulation*>(simulation_.get()); }), before);
    EXPECT_EQ(runningPieces(), running);
    // What could not be read is kept aside, never overwritten.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(state_.path() / "snapshots" / "broken")) {
        keptAside = keptAside || entry.path().filename().string().starts_with("corrupt-");
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(SnapshotApiTest, NoLoadWhileSomethingOutsideHoldsTheSimulation) {
    ASSERT_EQ(snapshot("save", {{"name", "one"}})->status, 200);
    driver_->refuseReplacement("the bridges serve it");
    const auto answer = snapshot("load", {{"name", "one"}});
    EXPECT_EQ(answer->status, 409);
    EXPECT_EQ(error(answer), "the bridges serve it");
    EXPECT_EQ(snapshot("save", {{"name", "two"}})->status, 200);
}

// The simulator run with --no-save keeps no state folder, so no snapshot either.
class NoStateFolderTest : public talvik::testing::WebFixture {};

TEST_F(NoStateFolderTest, SnapshotsAreRefusedSayingWhy) {
    for (const char* what : {"save", "load", "delete"}) {
        const auto answer = post(std::string("/api/snapshots/") + what, R"({"name":"x"})");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 409) << what;
        EXPECT_NE(answer->body.find(kNoStateFolder), std::string::npos) << answer->body;
        EXPECT_NE(answer->body.find("--no-save"), std::string::npos) << answer->body;
    }
    const json listed = json::parse(client_->Get("/api/snapshots")->body);
    EXPECT_TRUE(listed["snapshots"].empty());
    EXPECT_NE(listed["unavailable"].get<std::string>().find(kNoStateFolder), std::string::npos);
}

}  // namespace
