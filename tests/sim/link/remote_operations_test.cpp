// Remote files, program start and registry on the handheld, through a connected link.
#include <gtest/gtest.h>

#include <vector>

#include "sim/machines/process.h"
#include "tests/sim/link/link_fixture.h"

namespace sim::link {
namespace {

namespace rapi = platform::rapi;

// Drives the remote API from a program on the PC against the handheld's files, card, process list
// and registry, then inspects the handheld itself. Tests run a lambda through runOnPc, connect
// there first, and carry results and last errors out in captured locals that are judged
// afterwards. The handheld's side is prepared before that run and read after it through memory(),
// the card or the registry, so a call is proved by its effect and not only by its return value.
// copyTo and pattern supply uploads in blocks and reproducible contents for them.
class RemoteOperationsTest : public LinkFixture {
protected:
    // Writes `bytes` to a new device file as the desktop does; the written counts of each call.
    static std::vector<std::uint32_t> copyTo(platform::System& system, const char16_t* path,
                                             const std::vector<std::uint8_t>& bytes,
                                             std::uint32_t block) {
        std::vector<std::uint32_t> counts;
        platform::Rapi& r = system.rapi();
        platform::Handle file =
            r.CeCreateFile(path, platform::kGenericWrite, platform::kFileShareWrite, nullptr,
                           platform::kCreateAlways, platform::kFileAttributeNormal, {});
        // An empty list means that the file could not be opened. An empty file that did open gives
        // a list with the single count 0 instead.
        if (!file.valid()) {
            return counts;
        }
        std::size_t at = 0;
        // The body runs before the size is tested, so empty contents still cause one write of 0
        // bytes. With 70000 bytes and a block of 65536, the loop offers 65536 and then the
        // remaining 4464.
        do {
            const auto n =
                static_cast<std::uint32_t>(std::min<std::size_t>(block, bytes.size() - at));
            std::uint32_t written = 0;
            const bool ok = r.CeWriteFile(file, bytes.data() + at, n, &written, nullptr);
            counts.push_back(written);
            // Advances by the count written and not by n, so that a short write is resumed where
            // it stopped. The loop ends on a failed write or when all bytes are in, so a
            // successful write has to make progress.
            at += written;
            if (!ok) {
                break;
            }
        } while (at < bytes.size());
        r.CeCloseHandle(file);
        return counts;
    }

    // Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17, up to 255 at index 36, then 6 at index 37.
    // As 7 is odd, the sequence repeats only after 256 bytes, so a shift by less than that changes
    // the contents.
    static std::vector<std::uint8_t> pattern(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        return bytes;
    }
};

TEST_F(RemoteOperationsTest, CreatedFilesLandOnTheHandheldAndOnItsCard) {
    // Larger than the 65536-byte block used below, so that each full file needs more than one
    // write.
    const auto bytes = pattern(70000);
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        copyTo(system, u"\\TalvikInfoQuery.exe", bytes, 65536);
        copyTo(system, u"\\Storage Card\\NFCNAND.bin", bytes, 65536);
        copyTo(system, u"\\Storage Card\\Empty.txt", {}, 65536);
    });
    EXPECT_EQ(memory(sim.handheld()).readFile(u"\\TalvikInfoQuery.exe"), bytes);
    hw::MemoryCard& card = sim.handheld().devices()->card;
    EXPECT_EQ(card.files().readFile(u"\\NFCNAND.bin"), bytes);
    EXPECT_EQ(card.files().readFile(u"\\Empty.txt"), std::vector<std::uint8_t>());
    // The card is a file system of its own: the prefix \Storage Card is dropped on it, and the
    // built-in memory gets no file under that path.
    EXPECT_FALSE(memory(sim.handheld()).exists(u"\\Storage Card\\NFCNAND.bin"));
    // Two files of 70000 bytes make 140000. The empty file adds nothing, and neither do
    // connecting, opening or closing, so the counter covers file contents only.
    EXPECT_EQ(sim.cradleLink().bytesMoved(), 2 * bytes.size());
}

TEST_F(RemoteOperationsTest, FailedCreationsAndWritesTellWhy) {
    hw::MemoryCard& card = sim.handheld().devices()->card;
    // Less than the 1500 bytes written below, so creating the file can succeed while the write
    // runs out of room.
    card.setFreeBytes(1000);
    std::uint32_t missingFolder = 0, fullCard = 0;
    std::uint32_t stored = 0;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        platform::Rapi& r = system.rapi();
        EXPECT_FALSE(r.CeCreateFile(u"\\Nowhere\\a.bin", platform::kGenericWrite, 0, nullptr,
                                    platform::kCreateAlways, platform::kFileAttributeNormal, {})
                         .valid());
        // Fetched at once, because the next remote call may replace the last error.
        missingFolder = r.CeGetLastError();
        platform::Handle file =
            r.CeCreateFile(u"\\Storage Card\\big.bin", platform::kGenericWrite, 0, nullptr,
                           platform::kCreateAlways, platform::kFileAttributeNormal, {});
        const std::vector<std::uint8_t> block(1500, 0xAB);
        EXPECT_FALSE(r.CeWriteFile(file, block.data(), 1500, &stored, nullptr));
        fullCard = r.CeGetLastError();
        r.CeCloseHandle(file);
    });
    EXPECT_EQ(missingFolder, platform::kErrorPathNotFound);
    EXPECT_EQ(fullCard, platform::kErrorDiskFull);
    // Demands only that not everything was stored; whether part of the block was kept is left
    // open.
    EXPECT_LT(stored, 1500u);
}

TEST_F(RemoteOperationsTest, StartedProgramRunsOnTheHandheld) {
    std::string ranOn;
    // Has to be set before the PC's program runs, since the started device program calls it. The
    // cast reaches the machine behind the System that the program was given, which is how the test
    // learns where it ran.
    gDeviceBody = [&](platform::System& system) {
        ranOn = static_cast<machines::Process&>(system).machine().name();
    };
    bool started = false;
    rapi::ProcessInformation info;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        started = system.rapi().CeCreateProcess(kDeviceProgram, nullptr, nullptr, nullptr, false, 0,
                                                nullptr, nullptr, nullptr, &info);
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(ranOn, "handheld");
    // Stops the test here if the list is empty, before processes()[0] is read.
    ASSERT_EQ(sim.handheld().processes().size(), 1u);
    EXPECT_EQ(info.processId, sim.handheld().processes()[0]->id());
    EXPECT_TRUE(info.process.valid());
    EXPECT_TRUE(info.thread.valid());
}

TEST_F(RemoteOperationsTest, StartFailsWithoutARealImage) {
    // Begins with MZ but holds no program image, so neither an existing file nor a plausible start
    // is enough.
    memory(sim.handheld()).writeFile(u"\\Foreign.exe", std::string_view("MZ not ours"));
    struct Case {
        const char16_t* path;
        std::uint32_t error;
    };
    const Case cases[] = {
        {u"\\Missing.exe", platform::kErrorFileNotFound},
        {u"\\Foreign.exe", platform::kErrorBadExeFormat},
    };
    for (const Case& c : cases) {
        // Both variables begin with the opposite of what is expected. A failed ASSERT leaves only
        // the lambda and not the test, so a call that was never reached still fails the checks
        // below.
        bool started = true;
        std::uint32_t error = 0;
        runOnPc([&](platform::System& system) {
            ASSERT_TRUE(connect(system));
            rapi::ProcessInformation info;
            started = system.rapi().CeCreateProcess(c.path, nullptr, nullptr, nullptr, false, 0,
                                                    nullptr, nullptr, nullptr, &info);
            error = system.rapi().CeGetLastError();
        });
        EXPECT_FALSE(started);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(sim.handheld().processes().empty());
}

TEST_F(RemoteOperationsTest, RegistryValuesRoundTripUnderTheHandheldsLocalMachine) {
    // Written on the handheld directly, so the remote read further down finds something the PC did
    // not put there itself.
    sim.handheld().registry().setString(registry::RegistryRoot::kLocalMachine,
                                        u"Drivers\\Builtin\\Battery", u"PICVersion", u"1.1.5");
    std::uint32_t type = 0, size = 0, value = 0, missing = 0, deleted = 0;
    char16_t text[6] = {};
    // Sizes of registry values count bytes. The five characters of 1.1.5 and their terminating
    // zero take 6 units of 2 bytes, so 12 goes in as the room available and 12 comes back as the
    // length used.
    std::uint32_t textSize = sizeof text;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        platform::Rapi& r = system.rapi();
        platform::RegKey key{};
        // Registry calls return their error code directly, so the result is compared with
        // kErrorSuccess and CeGetLastError is not asked.
        ASSERT_EQ(r.CeRegCreateKeyEx(platform::kHKeyLocalMachine, u"Software\\Veltra", 0, nullptr,
                                     0, 0, nullptr, &key, nullptr),
                  platform::kErrorSuccess);
        const std::uint32_t status = 7;
        r.CeRegSetValueEx(key, u"DesktopUpdate", 0, platform::kRegDword,
                          reinterpret_cast<const std::uint8_t*>(&status), 4);
        // Goes in as the room in value and comes back as the bytes used; both are 4 for a DWORD.
        size = 4;
        r.CeRegQueryValueEx(key, u"DesktopUpdate", nullptr, &type,
                            reinterpret_cast<std::uint8_t*>(&value), &size);
        deleted = r.CeRegDeleteValue(key, u"DesktopUpdate");
        r.CeRegCloseKey(key);
        platform::RegKey battery{};
        r.CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Drivers\\Builtin\\Battery", 0, 0, &battery);
        r.CeRegQueryValueEx(battery, u"PICVersion", nullptr, nullptr,
                            reinterpret_cast<std::uint8_t*>(text), &textSize);
        r.CeRegCloseKey(battery);
        platform::RegKey none{};
        missing = r.CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software\\Nowhere", 0, 0, &none);
    });
    EXPECT_EQ(type, platform::kRegDword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(deleted, platform::kErrorSuccess);
    // Asks the handheld's own registry, so the empty answer shows that the remote deletion took
    // effect there.
    EXPECT_FALSE(sim.handheld().registry().getDword(registry::RegistryRoot::kLocalMachine,
                                                    u"Software\\Veltra", u"DesktopUpdate"));
    EXPECT_EQ(std::u16string(text), u"1.1.5");
    EXPECT_EQ(textSize, sizeof text);
    EXPECT_EQ(missing, platform::kErrorFileNotFound);
    // The PC's own registry saw nothing.
    EXPECT_FALSE(
        sim.pc().registry().keyExists(registry::RegistryRoot::kLocalMachine, u"Software\\Veltra"));
}

TEST_F(RemoteOperationsTest, LibrarysOtherFileCallsDeleteFindCopyAndTellAttributes) {
    // Two of the three names match *.txt, one of them only if case is ignored. The different
    // lengths, 5 and 4, tie each reported size to its name.
    memory(sim.handheld()).writeFile(u"\\Temp\\a.txt", std::string_view("alpha"));
    memory(sim.handheld()).writeFile(u"\\Temp\\B.TXT", std::string_view("beta"));
    memory(sim.handheld()).writeFile(u"\\Temp\\c.bin", std::string_view("gamma"));
    std::vector<std::u16string> found;
    std::vector<std::uint64_t> sizes;
    std::uint32_t folderAttributes = 0, missingAttributes = 0, missingError = 0;
    bool copied = false, refused = true, deleted = false, deletedAgain = true;
    std::uint32_t refusedError = 0, deletedAgainError = 0;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        // The file calls below are made on the concrete service. The cast is not checked at run
        // time and relies on rapi() returning a RapiService.
        auto& r = static_cast<RapiService&>(system.rapi());
        std::vector<fs::DirectoryEntry> entries;
        ASSERT_TRUE(r.CeFindAllFiles(u"\\Temp\\*.txt", &entries));
        for (const auto& entry : entries) {
            found.push_back(entry.name);
            sizes.push_back(entry.size);
        }
        folderAttributes = r.CeGetFileAttributes(u"\\Temp");
        missingAttributes = r.CeGetFileAttributes(u"\\Temp\\none");
        missingError = r.CeGetLastError();
        copied = r.CeCopyFile(u"\\Temp\\c.bin", u"\\Storage Card\\c.bin", true);
        // The last argument asks the copy to fail if the target exists. \Temp\c.bin is there, so
        // this one is refused, while the same flag let the copy to the card through.
        refused = r.CeCopyFile(u"\\Temp\\a.txt", u"\\Temp\\c.bin", true);
        refusedError = r.CeGetLastError();
        deleted = r.CeDeleteFile(u"\\Temp\\a.txt");
        // The repeat has to fail with kErrorFileNotFound, which shows that the first deletion
        // really removed the file.
        deletedAgain = r.CeDeleteFile(u"\\Temp\\a.txt");
        deletedAgainError = r.CeGetLastError();
    });
    EXPECT_EQ(found, (std::vector<std::u16string>{u"a.txt", u"B.TXT"}));
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{5, 4}));
    // Tests the directory bit alone, as a folder may carry other attributes too.
    EXPECT_NE(folderAttributes & platform::kFileAttributeDirectory, 0u);
    EXPECT_EQ(missingAttributes, platform::kInvalidFileAttributes);
    EXPECT_EQ(missingError, platform::kErrorFileNotFound);
    EXPECT_TRUE(copied);
    EXPECT_EQ(sim.handheld().devices()->card.files().readFile(u"\\c.bin"),
              std::vector<std::uint8_t>({'g', 'a', 'm', 'm', 'a'}));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refusedError, platform::kErrorFileExists);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(deletedAgain);
    EXPECT_EQ(deletedAgainError, platform::kErrorFileNotFound);
    EXPECT_FALSE(memory(sim.handheld()).exists(u"\\Temp\\a.txt"));
}

TEST_F(RemoteOperationsTest, StoresSpaceIsTheStorageManagers) {
    hw::MemoryCard& card = sim.handheld().devices()->card;
    card.setFreeBytes(12345);
    std::uint64_t storeSize = 0, storeFree = 0, cardFree = 0, cardTotal = 0, cardTotalFree = 0;
    bool noFolder = true;
    std::uint32_t noFolderError = 0;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        auto& r = static_cast<RapiService&>(system.rapi());
        ASSERT_TRUE(r.CeGetStoreInformation(&storeSize, &storeFree));
        ASSERT_TRUE(r.CeGetDiskFreeSpaceEx(u"\\Storage Card", &cardFree, &cardTotal,
                                           &cardTotalFree));
        // Asks for none of the three numbers, since only the failure and its error matter here.
        noFolder = r.CeGetDiskFreeSpaceEx(u"\\Nowhere", nullptr, nullptr, nullptr);
        noFolderError = r.CeGetLastError();
    });
    // The store's size is counted in sectors of 512 bytes and has to be multiplied, while its free
    // space is already in bytes.
    EXPECT_EQ(storeSize, hw::StorageManager::kBuiltInSectorCount * 512);
    EXPECT_EQ(storeFree, hw::StorageManager::kBuiltInFreeBytes);
    EXPECT_EQ(cardFree, 12345u);
    EXPECT_EQ(cardTotalFree, 12345u);
    EXPECT_EQ(cardTotal, card.totalBytes());
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(noFolderError, platform::kErrorPathNotFound);
}

TEST_F(RemoteOperationsTest, LibrarysOtherCallsFailWhileTheLinkIsDown) {
    memory(sim.handheld()).writeFile(u"\\Temp\\a.txt", std::string_view("alpha"));
    bool deleted = true;
    std::uint32_t error = 0;
    runOnPc([&](platform::System& system) {
        ASSERT_TRUE(connect(system));
        // Cut after connect has succeeded, so the deletion fails on a session that was up and not
        // for want of one.
        sim.cradleLink().uncradle();
        deleted = static_cast<RapiService&>(system.rapi()).CeDeleteFile(u"\\Temp\\a.txt");
        error = system.rapi().CeGetLastError();
    });
    EXPECT_FALSE(deleted);
    EXPECT_EQ(error, kErrorLinkDown);
    // The error alone would not tell whether the request was still carried out; the file's
    // presence does.
    EXPECT_TRUE(memory(sim.handheld()).exists(u"\\Temp\\a.txt"));
}

}  // namespace
}  // namespace sim::link
