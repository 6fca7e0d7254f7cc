// The memory card in the handheld's file system: files land on it, its free space is enforced
// and reported, and a read-only or absent card behaves as one.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/hw/devices/device_fixture.h"

namespace sim::hw {
namespace {

// Runs file and free-space calls in a handheld process and judges the outcome after it has gone
// idle. The helpers turn each platform call into plain values, taking the last error right after
// the failure, and the test bodies store those values in captured locals that are checked once
// runOnHandheld returns. Card settings made through card() between runs need no restart: the next
// run on the same simulation sees them.
class CardSpaceTest : public DeviceFixture {
protected:
    // A query that never ran reads as failed but with error 0, so the tests that expect a failure
    // compare the error as well.
    struct Space {
        bool ok = false;
        std::uint32_t error = 0;
        std::uint64_t available = 0, total = 0, free = 0;
    };

    static Space query(platform::System& system, const char16_t* folder) {
        Space s;
        s.ok = system.storage().getDiskFreeSpaceEx(folder, &s.available, &s.total, &s.free);
        // The last error is read only after a failure; on success 0 is stored, so a value left by
        // an earlier call cannot show up here.
        s.error = s.ok ? 0 : system.kernel().getLastError();
        return s;
    }

    // Creates `path` and writes `size` bytes; the last error when it fails anywhere.
    static std::uint32_t write(platform::System& system, const char16_t* path, std::uint32_t size) {
        platform::Files& f = system.files();
        platform::Handle file =
            f.createFile(path, platform::kGenericWrite, 0, platform::kCreateAlways,
                         platform::kFileAttributeNormal);
        if (!file.valid()) {
            return system.kernel().getLastError();
        }
        const std::vector<std::uint8_t> bytes(size, 0x11);
        std::uint32_t written = 0;
        const bool ok = f.writeFile(file, bytes.data(), size, &written);
        // Taken before closeHandle, since a later call could replace the last error of the write.
        const std::uint32_t error = ok ? platform::kErrorSuccess : system.kernel().getLastError();
        system.kernel().closeHandle(file);
        return error;
    }
};

TEST_F(CardSpaceTest, CardFolderReportsTheCardsSpaceAndWritesSpendIt) {
    // 4194304 sectors of 512 bytes make 2147483648 bytes, the total expected below.
    card().setGeometry(4 * 1024 * 1024, 512);
    card().setFreeBytes(10000);
    Space before, after, builtIn;
    // Both start at values the checks reject, so a body that never ran cannot pass.
    std::uint32_t fits = 1, tooBig = 0;
    runOnHandheld([&](platform::System& system) {
        before = query(system, u"Storage Card");  // as read from the profile: no backslash
        fits = write(system, u"\\Storage Card\\QXUpdate.txt", 4000);
        // Queried before the second write, so the 6000 bytes expected here reflect the first write
        // alone: 10000 - 4000.
        after = query(system, u"\\Storage Card");
        // One byte more than the 6000 still free, the smallest size that has to be refused.
        tooBig = write(system, u"\\Storage Card\\NFCNAND.bin", 6001);
        builtIn = query(system, u"\\Windows");
    });
    EXPECT_TRUE(before.ok);
    EXPECT_EQ(before.total, 2147483648ull);
    EXPECT_EQ(before.free, 10000u);
    EXPECT_EQ(before.available, 10000u);
    EXPECT_EQ(fits, platform::kErrorSuccess);
    EXPECT_EQ(after.free, 6000u);
    EXPECT_EQ(tooBig, platform::kErrorDiskFull);
    EXPECT_EQ(builtIn.total, StorageManager::kBuiltInSectorCount * 512);
    EXPECT_EQ(builtIn.free, StorageManager::kBuiltInFreeBytes);
    // The card's own file system is rooted at the card, so the path there has no "\Storage Card"
    // in front.
    EXPECT_EQ(card().files().readFile(u"\\QXUpdate.txt")->size(), 4000u);
    // The same full path must be missing from the built-in file system, which shows the write went
    // to the card and not to a folder of that name beside it.
    EXPECT_FALSE(static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
                     .exists(u"\\Storage Card\\QXUpdate.txt"));
}

TEST_F(CardSpaceTest, MissingFoldersAndFaultsFailTheQuery) {
    Space missing, failing;
    runOnHandheld([&](platform::System& system) {
        missing = query(system, u"\\No Such Folder");
        // Set after the first query, so that query fails because of its folder and not because of
        // this fault.
        devices().storage.failCall(StorageCall::FreeSpace, platform::kErrorNotReady);
        failing = query(system, u"\\Storage Card");
    });
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, platform::kErrorPathNotFound);
    EXPECT_FALSE(failing.ok);
    EXPECT_EQ(failing.error, platform::kErrorNotReady);
}

TEST_F(CardSpaceTest, ReadOnlyCardRefusesChangesAndStillReads) {
    // Placed directly on the card while it is still writable, so there is something to read once
    // it is not.
    card().files().writeFile(u"\\old.txt", std::string_view("kept"));
    card().setReadOnly(true);
    std::uint32_t create = 0, openAlwaysMissing = 0;
    bool readsOld = false;
    Space space;
    runOnHandheld([&](platform::System& system) {
        create = write(system, u"\\Storage Card\\new.txt", 1);
        // kOpenAlways creates a file that is missing, so even with read access alone this open
        // would have to change the card.
        platform::Handle missing =
            system.files().createFile(u"\\Storage Card\\missing.txt", platform::kGenericRead,
                                      platform::kFileShareRead, platform::kOpenAlways, 0);
        // An open that succeeds yields 0, which the check for kErrorWriteProtect rejects.
        openAlwaysMissing = missing.valid() ? 0 : system.kernel().getLastError();
        // The same mode on a file that exists creates nothing, so the read-only card lets it
        // through.
        platform::Handle old =
            system.files().createFile(u"\\Storage Card\\old.txt", platform::kGenericRead,
                                      platform::kFileShareRead, platform::kOpenAlways, 0);
        readsOld = old.valid();
        system.kernel().closeHandle(old);
        space = query(system, u"Storage Card");
    });
    EXPECT_EQ(create, platform::kErrorWriteProtect);
    EXPECT_EQ(openAlwaysMissing, platform::kErrorWriteProtect);
    EXPECT_TRUE(readsOld);
    EXPECT_TRUE(space.ok);
    EXPECT_FALSE(card().files().exists(u"\\new.txt"));
}

TEST_F(CardSpaceTest, AbsentCardHasNoFolder) {
    card().remove();
    std::uint32_t create = 0, attributes = 0;
    Space space;
    runOnHandheld([&](platform::System& system) {
        create = write(system, u"\\Storage Card\\NFCNAND.bin", 1);
        attributes = system.files().getFileAttributes(u"\\Storage Card");
        space = query(system, u"Storage Card");
    });
    EXPECT_EQ(create, platform::kErrorPathNotFound);
    EXPECT_EQ(attributes, platform::kInvalidFileAttributes);
    EXPECT_FALSE(space.ok);
    EXPECT_EQ(space.error, platform::kErrorPathNotFound);

    // The second run uses the same simulation, so the folder has to come back on a system that is
    // already set up.
    card().insert();
    runOnHandheld([&](platform::System& system) {
        attributes = system.files().getFileAttributes(u"\\Storage Card");
    });
    EXPECT_EQ(attributes, platform::kFileAttributeDirectory);
}

TEST_F(CardSpaceTest, CardFollowsItsFolderName) {
    card().setFolder(u"SD Card");
    std::uint32_t old = 0, moved = 1;
    runOnHandheld([&](platform::System& system) {
        old = write(system, u"\\Storage Card\\a.bin", 1);
        moved = write(system, u"\\SD Card\\a.bin", 1);
    });
    // The former name no longer leads anywhere; the write fails rather than landing in built-in
    // storage.
    EXPECT_EQ(old, platform::kErrorPathNotFound);
    EXPECT_EQ(moved, platform::kErrorSuccess);
    EXPECT_TRUE(card().files().exists(u"\\a.bin"));
}

}  // namespace
}  // namespace sim::hw
