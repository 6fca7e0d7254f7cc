// The simulation kept between runs of the interactive simulator: what one run saves, the next
// finds again (both machines' registries and files, the memory card, the devices' switches);
// a save replaces the state before in one step and keeps it as the backup; a state that cannot
// be read is set aside and the backup loaded; a folder that cannot be written is found first.
#include "simulator/web/state_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/text/utf.h"
#include "kit/kit_simulation.h"
#include "platform/results.h"
#include "platform/windows.h"
#include "simulator/scenario/machine_files.h"
#include "tests/support/temp_folder.h"

namespace {

using kit::KitSimulation;
using sim::machines::Simulation;
using sim::registry::RegistryRoot;
using simulator::web::StateFolder;

// Saves simulations into a temporary folder, damages or cuts short what lies on disk, and loads
// again to see which state comes back and what the notes say. The full round trip compares whole
// simulations as text made by describe; the other tests write one registry number with mark and
// read it with markOf to tell which save was loaded. Where the backup matters, marks 1 and 2 are
// saved in turn, which leaves 2 under kCurrent and 1 under kBackup. The fixture gives each test
// its own folder, and loops over several cases empty it themselves at the start of a round.
constexpr char16_t kKeptKey[] = u"Software\\Kept";

std::string readHostFile(const std::filesystem::path& path) {
    // Binary, so that the bytes compare exactly. A file that cannot be opened reads as empty and
    // raises no failure.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
    // An ofstream does not create missing folders. The stream below is a temporary, so the file is
    // flushed and closed before the function returns.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file under `folder` with its bytes, folders too: one line each.
void listFiles(sim::fs::FileSystem& files, const std::u16string& folder, std::string& out) {
    std::vector<sim::fs::DirectoryEntry> entries;
    // ASSERT needs a function returning void, which is why the text goes out through a parameter.
    // A failure leaves only this call; the callers go on with what was listed so far.
    ASSERT_EQ(files.list(folder, &entries), platform::kErrorSuccess);
    // Lines keep the order in which list gives the entries, so two descriptions match only if both
    // file systems list alike.
    for (const auto& entry : entries) {
        // The root already ends in a backslash: it gives "\Notes", and the next level
        // "\Notes\pc.txt", without a doubled separator.
        const std::u16string path = (folder == u"\\" ? folder : folder + u"\\") + entry.name;
        if (entry.directory) {
            // A folder gets a line of its own, so an empty folder that was lost in a save is
            // noticed too.
            out += host::text::utf8(path) + "\\\n";
            listFiles(files, path, out);
            continue;
        }
        std::string bytes;
        ASSERT_EQ(simulator::readMachineFile(files, path, &bytes), platform::kErrorSuccess);
        // A hash keeps the text short however large the file is. std::hash need not give the same
        // number in another run of the program, so these texts are compared within one run and
        // must not be stored as expected values.
        out +=
            host::text::utf8(path) + " = " + std::to_string(std::hash<std::string>{}(bytes)) + "\n";
    }
}

// Everything the state folder keeps of a simulation, as text to compare.
std::string describe(Simulation& simulation) {
    std::string out;
    for (sim::machines::Machine* machine : {&simulation.handheld(), &simulation.pc()}) {
        out += "[" + machine->name() + "]\n" + machine->registry().saveText();
        listFiles(machine->files(), u"\\", out);
        out += "rotation " + std::to_string(machine->windows().display().orientation()) + "\n";
    }
    const auto& card = simulation.handheld().devices()->card;
    out += "[card] present " + std::to_string(card.present()) + " read-only " +
           std::to_string(card.readOnly()) + " bytes " + std::to_string(card.totalBytes()) +
           " free " + std::to_string(card.freeBytes()) + "\n";
    // The card's files are listed whether or not the card is in its slot, so the contents of a
    // removed card are compared as well.
    listFiles(simulation.handheld().devices()->card.files(), u"\\", out);
    const auto* pod = simulation.handheld().podLines();
    out += "pod " + std::to_string(pod->podFitted()) + " " +
           std::to_string(pod->podIdentification()) + "\ncradled " +
           std::to_string(simulation.cradleLink().cradled()) + "\n";
    return out;
}

// A value that tells saves apart.
void mark(Simulation& simulation, std::uint32_t value) {
    ASSERT_TRUE(simulation.handheld().registry().setDword(RegistryRoot::kCurrentUser, kKeptKey,
                                                          u"Value", value));
}

// The result stays optional, so a missing value differs from every mark and does not read as 0.
std::optional<std::uint32_t> markOf(Simulation& simulation) {
    return simulation.handheld().registry().getDword(RegistryRoot::kCurrentUser, kKeptKey,
                                                     u"Value");
}

class StateFolderTest : public ::testing::Test {
protected:
    // With an empty path, root() / "current" would be relative to the working directory, and the
    // tests remove whole folders there. A fatal failure here keeps the test's body from running.
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    // Saves a simulation fresh from the factory with `value` as its mark.
    void saveMarked(std::uint32_t value) {
        // Each call builds a new simulation, so nothing but the mark differs from one save to the
        // next.
        KitSimulation simulation;
        mark(simulation, value);
        const auto saved = state_.save(simulation);
        ASSERT_TRUE(saved) << saved.error();
    }

    // Finds entries by their prefix directly under the root. The order of a directory_iterator is
    // unspecified, so a comparison of two results as vectors is reliable only for a single entry.
    std::vector<std::filesystem::path> setAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(root())) {
            if (entry.path().filename().string().starts_with(StateFolder::kCorruptPrefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    const std::filesystem::path& root() const { return temp_.path(); }

    // What the next start finds; a state that could be neither read nor set aside fails the
    // test.
    StateFolder::Loaded load() const {
        auto loaded = state_.load();
        // EXPECT, since ASSERT cannot be used in a function that returns a value; the line below
        // supplies an empty Loaded after a failure.
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? std::move(*loaded) : StateFolder::Loaded{};
    }

    // Must stay declared before state_, which is built from its path.
    talvik::testing::TempFolder temp_{"state"};
    StateFolder state_{temp_.path()};
};

TEST_F(StateFolderTest, NextRunFindsEverythingKept) {
    KitSimulation first;
    auto& handheld = first.handheld();
    mark(first, 42);
    ASSERT_EQ(simulator::writeMachineFile(handheld.files(), u"\\My Documents\\note.txt", "kept"),
              platform::kErrorSuccess);
    // A file from the factory is deleted, so a load that merely laid the saved files over a fresh
    // simulation would bring it back and fail the comparison.
    ASSERT_EQ(handheld.files().remove(u"\\Program Files\\Codewick\\Codewick.exe"),
              platform::kErrorSuccess);
    auto& card = handheld.devices()->card;
    ASSERT_EQ(simulator::writeMachineFile(card.files(), u"\\Update\\NFCNAND.bin", "staged image"),
              platform::kErrorSuccess);
    card.setTotalBytes(64ull * 1024 * 1024);
    card.setFreeBytes(5000);
    card.setReadOnly(true);
    // Taken out only after its files, sizes and switch are set: the state must keep all of them
    // for a card that is not present.
    card.remove();
    handheld.podLines()->removePod();
    first.cradleLink().uncradle();
    ASSERT_TRUE(handheld.windows().rotate(platform::kDmdo90));
    ASSERT_TRUE(first.pc().registry().setDword(RegistryRoot::kLocalMachine, u"Software\\PcKept",
                                               u"Value", 7));
    ASSERT_EQ(simulator::writeMachineFile(first.pc().files(), u"\\Notes\\pc.txt", "pc"),
              platform::kErrorSuccess);
    const std::string saved = describe(first);
    {
        // If the changed simulation described itself like a fresh one, the equality after the load
        // would prove nothing.
        KitSimulation factory;
        ASSERT_NE(describe(factory), saved);
    }
    const auto prepared = state_.prepare();
    ASSERT_TRUE(prepared) << prepared.error();
    const auto written = state_.save(first);
    ASSERT_TRUE(written) << written.error();

    const StateFolder::Loaded loaded = load();
    ASSERT_NE(loaded.simulation, nullptr);
    EXPECT_EQ(loaded.from, root() / StateFolder::kCurrent);
    EXPECT_TRUE(loaded.notes.empty());
    EXPECT_EQ(describe(*loaded.simulation), saved);
    // The two descriptions would also agree if both held the same wrong figure; this ties it to
    // the 5000 set above.
    EXPECT_EQ(loaded.simulation->handheld().devices()->card.freeBytes(), 5000u);
}

// Having no saved state is no error: the simulation is null and there is no note, unlike a state
// that was damaged.
TEST_F(StateFolderTest, NothingSavedIsAFactoryStart) {
    const StateFolder::Loaded loaded = load();
    EXPECT_EQ(loaded.simulation, nullptr);
    EXPECT_TRUE(loaded.notes.empty());
}

TEST_F(StateFolderTest, EachSaveKeepsTheOneBeforeAsBackup) {
    saveMarked(1);
    saveMarked(2);
    // The loaded state is a temporary that lives to the end of the statement; markOf hands back a
    // copy of the number.
    EXPECT_EQ(markOf(*load().simulation), 2u);

    // With the current state gone, only the backup with mark 1 is left to load.
    std::filesystem::remove_all(root() / StateFolder::kCurrent);
    const StateFolder::Loaded loaded = load();
    ASSERT_NE(loaded.simulation, nullptr);
    EXPECT_EQ(loaded.from, root() / StateFolder::kBackup);
    EXPECT_EQ(markOf(*loaded.simulation), 1u);
    ASSERT_EQ(loaded.notes.size(), 1u);
    EXPECT_NE(loaded.notes[0].find("missing"), std::string::npos) << loaded.notes[0];
}

// A kill at any point of a save leaves a whole state to load: the one before or the new one.
TEST_F(StateFolderTest, SaveCutShortAtAnyStepLeavesAWholeState) {
    for (int steps = 1; steps <= 4; ++steps) {
        SCOPED_TRACE("cut after step " + std::to_string(steps));
        // Each round starts from an empty folder, so that a state left by the previous cut cannot
        // satisfy the checks.
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        // Zero switches the cut off. The round before left it set, and the two saves that follow
        // must complete.
        state_.cutShortAfter(0);
        saveMarked(1);
        saveMarked(2);
        state_.cutShortAfter(steps);
        KitSimulation third;
        mark(third, 3);
        const auto cut = state_.save(third);
        EXPECT_FALSE(cut);
        EXPECT_NE(cut.error().find("cut short"), std::string::npos) << cut.error();

        const StateFolder::Loaded loaded = load();
        ASSERT_NE(loaded.simulation, nullptr);
        const auto found = markOf(*loaded.simulation);
        // Which of the two depends on how far the save got. Mark 1 would mean that the last
        // complete save was lost.
        EXPECT_TRUE(found == 2u || found == 3u) << (found ? *found : 0);
        // An interrupted save is not a damaged state, so loading must put nothing aside.
        EXPECT_TRUE(setAside().empty());

        // The next save goes through and is what the run after it finds.
        state_.cutShortAfter(0);
        saveMarked(4);
        EXPECT_EQ(markOf(*load().simulation), 4u);
        EXPECT_FALSE(std::filesystem::exists(root() / StateFolder::kSaving));
    }
}

// The saved text with the first `from` in it made `to`; empty when `from` is not there.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // An empty result makes the caller's ASSERT fail when the saved text no longer contains the
    // pattern; otherwise the case would run on an undamaged state.
    const auto at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}

// One way to damage the current state. The function pointer takes lambdas without captures; a null
// one means removal.
struct Corruption {
    const char* name;
    const char* file;  // under current/
    // The new content from the saved one; empty: the file (or folder) is removed.
    std::string (*change)(const std::string& saved);
};

TEST_F(StateFolderTest, UnreadableStateIsSetAsideAndTheBackupLoaded) {
    const Corruption cases[] = {
        {"a garbled registry", "handheld/registry.txt",
         [](const std::string&) { return std::string("no registry at all\n"); }},
        {"devices that are no JSON", "devices.json",
         [](const std::string& saved) { return saved.substr(0, saved.size() / 2); }},
        {"devices of another format", "devices.json",
         [](const std::string&) { return std::string(R"({"format": 99})"); }},
        {"a switch of the wrong type", "devices.json",
         [](const std::string& saved) {
             // Relies on a fresh simulation being saved as cradled and on the exact spacing of the
             // JSON.
             return replaced(saved, "\"cradled\": true", "\"cradled\": \"yes\"");
         }},
        {"a turn the screen cannot take", "devices.json",
         [](const std::string& saved) {
             // Still a valid number in valid JSON, so only a check of the value itself can refuse
             // it.
             return replaced(saved, "\"handheld\": 0", "\"handheld\": 45");
         }},
        {"the PC's files missing", "pc/files", nullptr},
    };
    for (const Corruption& corruption : cases) {
        SCOPED_TRACE(corruption.name);
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        saveMarked(1);
        saveMarked(2);
        const std::filesystem::path damaged = root() / StateFolder::kCurrent / corruption.file;
        if (corruption.change == nullptr) {
            std::filesystem::remove_all(damaged);
        } else {
            const std::string changed = corruption.change(readHostFile(damaged));
            ASSERT_FALSE(changed.empty());
            writeHostFile(damaged, changed);
        }
        // Read back after the damage, to compare with the copy set aside. The case that removes a
        // folder has no bytes to keep.
        const std::string damagedBytes =
            corruption.change == nullptr ? std::string() : readHostFile(damaged);

        const StateFolder::Loaded loaded = load();
        ASSERT_NE(loaded.simulation, nullptr);
        EXPECT_EQ(loaded.from, root() / StateFolder::kBackup);
        EXPECT_EQ(markOf(*loaded.simulation), 1u);
        const auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(loaded.notes.size(), 1u);
        EXPECT_NE(loaded.notes[0].find("cannot be read"), std::string::npos) << loaded.notes[0];
        // The note has to give the path of the folder set aside, so that the user can find it.
        EXPECT_NE(loaded.notes[0].find(aside[0].string()), std::string::npos) << loaded.notes[0];

        // The saves after it leave what was set aside as it was.
        saveMarked(3);
        // Two saves, because the first makes a new current state and the second also pushes that
        // one into the backup: 4 and 3 are then in place, and neither step may touch the folder
        // set aside.
        saveMarked(4);
        EXPECT_EQ(setAside(), aside);
        if (corruption.change != nullptr) {
            EXPECT_EQ(readHostFile(aside[0] / corruption.file), damagedBytes);
        }
        EXPECT_EQ(markOf(*load().simulation), 4u);
    }
}

TEST_F(StateFolderTest, BothUnreadableIsAFactoryStartWithBothKept) {
    saveMarked(1);
    saveMarked(2);
    // Both files exist but break off after the brace, so each state is found and then refused,
    // giving one note and one folder set aside apiece.
    for (const char* which : {StateFolder::kCurrent, StateFolder::kBackup}) {
        writeHostFile(root() / which / "devices.json", "{");
    }
    const StateFolder::Loaded loaded = load();
    EXPECT_EQ(loaded.simulation, nullptr);
    EXPECT_EQ(loaded.notes.size(), 2u);
    EXPECT_EQ(setAside().size(), 2u);
}

TEST_F(StateFolderTest, RestOfACutSaveIsNeitherLoadedNorKept) {
    // Only the unfinished folder exists here, and its content is unreadable; load must ignore it,
    // and the next save must clear it away.
    writeHostFile(root() / StateFolder::kSaving / "devices.json", "{");
    EXPECT_EQ(load().simulation, nullptr);
    saveMarked(1);
    EXPECT_FALSE(std::filesystem::exists(root() / StateFolder::kSaving));
    EXPECT_EQ(markOf(*load().simulation), 1u);
}

// The first layout kept the handheld alone in handheld/: it is read, and gone after a save.
TEST_F(StateFolderTest, FirstLayoutIsReadAndReplacedBySave) {
    {
        KitSimulation earlier;
        mark(earlier, 9);
        const auto folder = root() / StateFolder::kFirstLayout;
        // Laid out by hand, since save writes the newer layout: a files folder and registry.txt,
        // with neither a devices.json nor anything for the PC.
        std::filesystem::create_directories(folder / "files" / "My Documents");
        writeHostFile(folder / "files" / "My Documents" / "old.txt", "old");
        const auto saved = earlier.handheld().registry().saveFile(folder / "registry.txt");
        ASSERT_TRUE(saved) << saved.error();
    }
    StateFolder::Loaded loaded = load();
    ASSERT_NE(loaded.simulation, nullptr);
    EXPECT_EQ(markOf(*loaded.simulation), 9u);
    std::string bytes;
    EXPECT_EQ(simulator::readMachineFile(loaded.simulation->handheld().files(),
                                         u"\\My Documents\\old.txt", &bytes),
              platform::kErrorSuccess);
    // Saves the very simulation that was loaded, so the mark 9 found at the end has passed from
    // the first layout into the new one.
    const auto saved = state_.save(*loaded.simulation);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_FALSE(std::filesystem::exists(root() / StateFolder::kFirstLayout));
    EXPECT_EQ(markOf(*load().simulation), 9u);
}

TEST_F(StateFolderTest, FolderThatCannotBeMadeIsRefusedAtOnce) {
    // A regular file stands where a parent folder would be needed, so the folder below it cannot
    // be created.
    writeHostFile(root() / "a file", "x");
    const StateFolder state(root() / "a file" / "state");
    // Constructing the StateFolder reports nothing; prepare is the call that finds the problem,
    // before there is any simulation to lose.
    const auto prepared = state.prepare();
    EXPECT_FALSE(prepared);
    EXPECT_NE(prepared.error().find("a file"), std::string::npos) << prepared.error();
}

}  // namespace
