// The snapshots' folder itself: a snapshot whose last save cannot be read is loaded from its
// backup and says so; the list shows only what a name can name (a removal cut short, a file of
// another program's, are left out), and a snapshot with no whole state has no time; the lock
// on a state folder is held by one at a time and let go when its holder goes.
#include "simulator/web/snapshot_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/kit_simulation.h"
#include "simulator/web/folder_lock.h"
#include "tests/support/temp_folder.h"

namespace {

using sim::registry::RegistryRoot;
using simulator::web::FolderLock;
using simulator::web::SnapshotFault;
using simulator::web::SnapshotStore;

constexpr char16_t kMarkKey[] = u"Software\\SnapshotTest";

class SnapshotStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    void saveMarked(const std::string& name, std::uint32_t value) {
        kit::KitSimulation simulation;
        ASSERT_TRUE(simulation.handheld().registry().setDword(RegistryRoot::kCurrentUser, kMarkKey,
                                                              u"V", value));
        const auto saved = store_.save(simulation, name, true);
        ASSERT_TRUE(saved) << saved.error().text;
    }

    talvik::testing::TempFolder temp_{"snapshots"};
    SnapshotStore store_{temp_.path()};
};

TEST_F(SnapshotStoreTest, LastSaveUnreadableLoadsTheOneBeforeAndSaysSo) {
    saveMarked("twice", 1);
    saveMarked("twice", 2);
    std::ofstream(store_.root() / "twice" / "current" / "devices.json", std::ios::trunc) << "[";
    auto loaded = store_.load("twice");
    ASSERT_TRUE(loaded) << loaded.error().text;
    EXPECT_EQ(loaded->simulation->handheld().registry().getDword(RegistryRoot::kCurrentUser, kMarkKey,
                                                                  u"V"),
              1u);
    ASSERT_EQ(loaded->notes.size(), 1u);
    EXPECT_NE(loaded->notes[0].find("cannot be read"), std::string::npos) << loaded->notes[0];
}

TEST_F(SnapshotStoreTest, ListShowsWhatANameNames) {
    saveMarked("whole", 1);
    std::filesystem::create_directories(store_.root() / "empty");
    std::filesystem::create_directories(store_.root() / "gone#removing" / "current");
    std::ofstream(store_.root() / "a file") << "x";
    const auto listed = store_.list();
    ASSERT_TRUE(listed) << listed.error().text;
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].name, "empty");
    EXPECT_FALSE((*listed)[0].saved.has_value());
    EXPECT_EQ((*listed)[1].name, "whole");
    ASSERT_TRUE((*listed)[1].saved.has_value());
    const auto age = std::chrono::system_clock::now() - *(*listed)[1].saved;
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(1));

    const auto unreadable = store_.load("empty");
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().fault, SnapshotFault::Unreadable);
    EXPECT_EQ(unreadable.error().text, "the snapshot \"empty\" cannot be read: it holds no saved state");
}

TEST_F(SnapshotStoreTest, RemovalLeavesNothingBehind) {
    saveMarked("old", 1);
    // The rest of a removal that was cut short does not stand in the way of the next.
    std::filesystem::create_directories(store_.root() / "old#removing" / "current");
    const auto removed = store_.remove("old");
    ASSERT_TRUE(removed) << removed.error().text;
    EXPECT_TRUE(std::filesystem::is_empty(store_.root()));
}

TEST(FolderLockTest, OneHolderAtATime) {
    const talvik::testing::TempFolder folder("lock");
    auto first = FolderLock::take(folder.path());
    ASSERT_TRUE(first) << first.error();
    {
        const auto second = FolderLock::take(folder.path());
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error(), folder.path().string() + " is in use by another simulator");
    }
    // Moved, it is still held.
    FolderLock moved = std::move(*first);
    EXPECT_FALSE(FolderLock::take(folder.path()));
    {
        const FolderLock gone = std::move(moved);
    }
    EXPECT_TRUE(FolderLock::take(folder.path()));

    const auto nowhere = FolderLock::take(folder.path() / "missing");
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().find("cannot open"), std::string::npos) << nowhere.error();
}

}  // namespace
