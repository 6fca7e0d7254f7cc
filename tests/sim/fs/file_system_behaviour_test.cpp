// What every file system does alike, run against the in-memory one and the host-folder one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/file_system.h"
#include "sim/fs/host_folder_file_system.h"
#include "sim/fs/memory_file_system.h"
#include "tests/sim/fs/fs_test_support.h"

namespace sim::fs {
namespace {

using namespace platform;
using test_support::fileText;
using test_support::kReadWrite;
using test_support::kShareAll;
using test_support::putFile;

// Both set-up helpers below test for kMemory and treat any other value as the host folder. A third
// backing therefore needs its own branch in makeFileSystem and makeReadOnly, a name in backingName
// and an entry in the Values list.
enum class Backing { kMemory, kHostFolder };

class FileSystemBehaviourTest : public ::testing::TestWithParam<Backing> {
protected:
    // A fresh, empty file system, for tests that need one per case.
    std::unique_ptr<FileSystem> makeFileSystem() {
        // The parameter can be read here even though fs_ is initialised by this call, because
        // gtest sets it before it constructs the fixture.
        if (GetParam() == Backing::kMemory) {
            return std::make_unique<MemoryFileSystem>();
        }
        // The counter gives each call its own folder: "0" backs fs_, and a test that asks again
        // gets "1", "2" and so on. A loop over cases thus starts from an empty tree while the
        // earlier ones stay on disk until temp_ goes.
        const std::filesystem::path root = temp_.path() / std::to_string(made_++);
        std::filesystem::create_directory(root);
        return std::make_unique<HostFolderFileSystem>(root);
    }

    // Through the file system's own set-up face: the interface has no call for it.
    std::uint32_t makeReadOnly(FileSystem& fs, std::u16string_view path) {
        // The downcasts hold only because fs came from makeFileSystem under the same parameter.
        // Handing in another kind of file system would be undefined behaviour.
        if (GetParam() == Backing::kMemory) {
            return static_cast<MemoryFileSystem&>(fs).setReadOnly(path, true);
        }
        return static_cast<HostFolderFileSystem&>(fs).setReadOnly(path, true);
    }

    // Gives the names in the order list reported them, so callers check order and spelling at
    // once. The check inside is EXPECT because gtest's ASSERT macros return nothing and can't be
    // used in a function that returns a value; after a failed listing the result is built from
    // whatever entries holds.
    std::vector<std::u16string> names(std::u16string_view folder) {
        std::vector<DirectoryEntry> entries;
        EXPECT_EQ(fs_->list(folder, &entries), kErrorSuccess);
        std::vector<std::u16string> found;
        for (const DirectoryEntry& entry : entries) {
            found.push_back(entry.name);
        }
        return found;
    }

    // Declaration order matters. The initialiser of fs_ calls makeFileSystem, which uses temp_ and
    // made_, so both must be built before it. Destruction runs the other way round, so the file
    // system is gone before its temporary folder.
    talvik::testing::TempFolder temp_{"fs"};
    int made_ = 0;
    std::unique_ptr<FileSystem> fs_ = makeFileSystem();
};

// The result becomes the last part of the test's name, where gtest takes only letters, digits and
// underscores and wants no two values to share a name.
std::string backingName(const ::testing::TestParamInfo<Backing>& info) {
    return info.param == Backing::kMemory ? "Memory" : "HostFolder";
}

// Each TEST_P below runs once per value, so an expectation has to hold for both backings; a result
// that only one of them gives doesn't belong in this suite.
INSTANTIATE_TEST_SUITE_P(Both, FileSystemBehaviourTest,
                         ::testing::Values(Backing::kMemory, Backing::kHostFolder), backingName);

TEST_P(FileSystemBehaviourTest, DispositionsOnMissingAndExistingFiles) {
    // One open of \f.txt. An empty contentAfter means an empty file is left, which is not the same
    // as no value. The existed column is compared only in rows that succeed.
    struct Case {
        std::uint32_t disposition;
        bool fileThere;
        std::uint32_t error;
        bool existed;
        std::optional<std::string> contentAfter;  // no value: no file afterwards
    };
    // Each disposition is tried with and without the file. Creating or emptying leaves "", while
    // opening an existing file leaves "old". 0 and 6 match no disposition and are refused without
    // touching the file or making one.
    const Case cases[] = {
        {kCreateNew, false, kErrorSuccess, false, ""},
        {kCreateNew, true, kErrorFileExists, false, "old"},
        {kCreateAlways, false, kErrorSuccess, false, ""},
        {kCreateAlways, true, kErrorSuccess, true, ""},
        {kOpenExisting, false, kErrorFileNotFound, false, std::nullopt},
        {kOpenExisting, true, kErrorSuccess, true, "old"},
        {kOpenAlways, false, kErrorSuccess, false, ""},
        {kOpenAlways, true, kErrorSuccess, true, "old"},
        {kTruncateExisting, false, kErrorFileNotFound, false, std::nullopt},
        {kTruncateExisting, true, kErrorSuccess, true, ""},
        {0, true, kErrorInvalidParameter, false, "old"},
        {6, false, kErrorInvalidParameter, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "disposition " << c.disposition
                                          << (c.fileThere ? " on a file" : " on nothing"));
        // A file left by one row would turn the next "missing" row into an "existing" one, so each
        // row gets its own file system.
        const std::unique_ptr<FileSystem> fs = makeFileSystem();
        if (c.fileThere) {
            ASSERT_EQ(putFile(*fs, u"\\f.txt", "old"), kErrorSuccess);
        }
        std::unique_ptr<OpenFile> file;
        // Starts as the opposite of the expected answer, so an open that succeeds without storing
        // it fails the check. For kCreateAlways on a file the row expects true and this starts as
        // false.
        bool existed = !c.existed;
        EXPECT_EQ(fs->open(u"\\f.txt", kReadWrite, 0, c.disposition, &file, &existed), c.error);
        if (c.error == kErrorSuccess) {
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(existed, c.existed);
            // Truncation must already show on the open handle: 0 bytes for kTruncateExisting, 3
            // for kOpenExisting on "old". The dereference relies on every successful row having a
            // contentAfter.
            EXPECT_EQ(file->size(), c.contentAfter->size());
        } else {
            EXPECT_EQ(file, nullptr);
        }
        // The handle was opened with share mode 0, which refuses any other open that reads or
        // writes, so it must be closed before the content is read back.
        file.reset();
        EXPECT_EQ(fileText(*fs, u"\\f.txt"), c.contentAfter);
    }
}

TEST_P(FileSystemBehaviourTest, OpenRefusesWhatCannotBeOpened) {
    struct Case {
        const char* label;
        std::u16string path;
        std::uint32_t access;
        std::uint32_t disposition;
        std::uint32_t error;
    };
    // The rows separate the kinds of refusal. A folder or the root gives access denied, even for
    // kCreateNew, where an existing file would give kErrorFileExists. A missing or non-folder
    // parent gives path not found, whatever the disposition. Paths with ".." or a forbidden
    // character are refused for their form, though \Data itself exists.
    const Case cases[] = {
        {"emptying needs write access", u"\\Data\\file.txt", kGenericRead, kTruncateExisting,
         kErrorAccessDenied},
        {"a folder", u"\\Data", kGenericRead, kOpenExisting, kErrorAccessDenied},
        {"a folder, created", u"\\DATA", kReadWrite, kCreateAlways, kErrorAccessDenied},
        {"a folder, new", u"\\Data", kReadWrite, kCreateNew, kErrorAccessDenied},
        {"the root", u"\\", kGenericRead, kOpenAlways, kErrorAccessDenied},
        {"missing folder", u"\\Nowhere\\file.txt", kReadWrite, kCreateAlways, kErrorPathNotFound},
        {"missing folder, existing wanted", u"\\Nowhere\\file.txt", kGenericRead, kOpenExisting,
         kErrorPathNotFound},
        {"a file as a folder", u"\\Data\\file.txt\\x", kReadWrite, kOpenAlways, kErrorPathNotFound},
        {"dot dot", u"\\Data\\..\\file.txt", kGenericRead, kOpenExisting, kErrorBadPathname},
        {"forbidden character", u"\\Data\\file?.txt", kReadWrite, kCreateAlways, kErrorInvalidName},
    };
    // The table relies on these two: \Data is the folder that can't be opened as a file, and
    // file.txt is both the file to be emptied and the file used as a folder.
    ASSERT_EQ(fs_->createDirectory(u"\\Data"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\file.txt", "old"), kErrorSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<OpenFile> file;
        EXPECT_EQ(fs_->open(c.path, c.access, 0, c.disposition, &file, nullptr), c.error);
        EXPECT_EQ(file, nullptr);
    }
    // The first row asked for truncation with read access only, so a check made after the emptying
    // would show up here as an empty file.
    EXPECT_EQ(fileText(*fs_, u"\\Data\\file.txt"), "old");
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(fs_->list(u"\\", &entries), kErrorSuccess);
    ASSERT_EQ(entries.size(), 1u);  // nothing was created on the way
}

TEST_P(FileSystemBehaviourTest, ReadAndWriteNeedTheirAccess) {
    ASSERT_EQ(putFile(*fs_, u"\\f.txt", "abc"), kErrorSuccess);
    char buffer[4] = {};
    // Starts at a count no call here could give, so the check for 0 proves that a refused call
    // stores the count and doesn't leave the old one.
    std::uint32_t done = 99;

    std::unique_ptr<OpenFile> reader;
    ASSERT_EQ(fs_->open(u"\\f.txt", kGenericRead, kShareAll, kOpenExisting, &reader, nullptr),
              kErrorSuccess);
    EXPECT_EQ(reader->write("x", 1, &done), kErrorAccessDenied);
    EXPECT_EQ(done, 0u);

    std::unique_ptr<OpenFile> writer;
    ASSERT_EQ(fs_->open(u"\\f.txt", kGenericWrite, kShareAll, kOpenExisting, &writer, nullptr),
              kErrorSuccess);
    done = 99;
    EXPECT_EQ(writer->read(buffer, 3, &done), kErrorAccessDenied);
    EXPECT_EQ(done, 0u);

    // Opening with access 0 and share mode 0 succeeds while the reader and the writer are both
    // still open, because an open that neither reads nor writes takes no part in the sharing
    // check. It can't transfer bytes but still answers size.
    std::unique_ptr<OpenFile> attributesOnly;
    ASSERT_EQ(fs_->open(u"\\f.txt", 0, 0, kOpenExisting, &attributesOnly, nullptr), kErrorSuccess);
    EXPECT_EQ(attributesOnly->read(buffer, 3, &done), kErrorAccessDenied);
    EXPECT_EQ(attributesOnly->size(), 3u);
}

TEST_P(FileSystemBehaviourTest, FilePointerReadsWritesAndSeeks) {
    std::unique_ptr<OpenFile> file;
    ASSERT_EQ(fs_->open(u"\\f.bin", kReadWrite, 0, kCreateNew, &file, nullptr), kErrorSuccess);
    std::uint32_t done = 0;
    std::uint64_t position = 0;
    ASSERT_EQ(file->write("hello", 5, &done), kErrorSuccess);
    EXPECT_EQ(done, 5u);

    char buffer[16] = {};
    // The write left the pointer at 5, the end of the file, so this read starts there.
    ASSERT_EQ(file->read(buffer, sizeof buffer, &done), kErrorSuccess);
    EXPECT_EQ(done, 0u) << "at the end a read gives nothing, without failing";

    // From 1, three bytes give "ell" and move the pointer to 4.
    ASSERT_EQ(file->seek(1, kFileBegin, &position), kErrorSuccess);
    EXPECT_EQ(position, 1u);
    ASSERT_EQ(file->read(buffer, 3, &done), kErrorSuccess);
    EXPECT_EQ(std::string(buffer, done), "ell");

    // Two back from the end of five bytes is 3. The read asks for 16 bytes and gets the two that
    // are left, so a short read is a success and done tells how much of the buffer counts.
    ASSERT_EQ(file->seek(-2, kFileEnd, &position), kErrorSuccess);
    EXPECT_EQ(position, 3u);
    ASSERT_EQ(file->read(buffer, sizeof buffer, &done), kErrorSuccess);
    EXPECT_EQ(std::string(buffer, done), "lo");

    // The pointer is at 5 again, so -6 would land on -1. INT64_MIN checks the far end of the
    // range, where negating the offset would overflow, and 3 is none of the origins.
    EXPECT_EQ(file->seek(-6, kFileCurrent, &position), kErrorInvalidParameter);
    EXPECT_EQ(file->seek(INT64_MIN, kFileCurrent, &position), kErrorInvalidParameter);
    EXPECT_EQ(file->seek(0, 3, &position), kErrorInvalidParameter);
    // Moving by 0 from the current place is how the position is asked for.
    ASSERT_EQ(file->seek(0, kFileCurrent, &position), kErrorSuccess);
    EXPECT_EQ(position, 5u) << "a refused seek leaves the pointer";

    // Past the end: the gap reads as zeros once something is written after it.
    ASSERT_EQ(file->seek(2, kFileCurrent, &position), kErrorSuccess);
    // The pointer is now at 7, but a seek alone doesn't grow the file. The one-byte write then
    // lands at 7 and makes the size 8, with bytes 5 and 6 as the gap.
    EXPECT_EQ(file->size(), 5u);
    ASSERT_EQ(file->write("!", 1, &done), kErrorSuccess);
    file.reset();
    // The length is given because the text contains zero bytes; built from the pointer alone, the
    // string would stop after "hello".
    EXPECT_EQ(fileText(*fs_, u"\\f.bin"), std::string("hello\0\0!", 8));
}

TEST_P(FileSystemBehaviourTest, EachOpenHasItsOwnPointer) {
    ASSERT_EQ(putFile(*fs_, u"\\f.txt", "abcdef"), kErrorSuccess);
    std::unique_ptr<OpenFile> first;
    std::unique_ptr<OpenFile> second;
    ASSERT_EQ(fs_->open(u"\\f.txt", kGenericRead, kShareAll, kOpenExisting, &first, nullptr),
              kErrorSuccess);
    ASSERT_EQ(fs_->open(u"\\f.txt", kReadWrite, kShareAll, kOpenExisting, &second, nullptr),
              kErrorSuccess);
    char buffer[3] = {};
    std::uint32_t done = 0;
    // Leaves the first pointer at 3 while the second is still at 0, so "XY" replaces "ab" and the
    // next read gives "def". With one shared pointer the write would land at 3 and that read would
    // give "f".
    ASSERT_EQ(first->read(buffer, 3, &done), kErrorSuccess);
    ASSERT_EQ(second->write("XY", 2, &done), kErrorSuccess);
    ASSERT_EQ(first->read(buffer, 3, &done), kErrorSuccess);
    EXPECT_EQ(std::string(buffer, done), "def");
    // The new position may be declined by passing null.
    ASSERT_EQ(first->seek(0, kFileBegin, nullptr), kErrorSuccess);
    ASSERT_EQ(first->read(buffer, 3, &done), kErrorSuccess);
    EXPECT_EQ(std::string(buffer, done), "XYc") << "writes of one open are seen by the others";
}

TEST_P(FileSystemBehaviourTest, SharingBetweenTwoOpens) {
    constexpr std::uint32_t R = kGenericRead;
    constexpr std::uint32_t W = kGenericWrite;
    constexpr std::uint32_t SR = kFileShareRead;
    constexpr std::uint32_t SW = kFileShareWrite;
    struct Case {
        std::uint32_t firstAccess, firstShare;
        std::uint32_t secondAccess, secondShare, secondDisposition;
        std::uint32_t error;
    };
    // An open passes when each side's share mode covers the other side's access. In the second row
    // the first open shares reading only, so a writer is refused; in the fourth the newcomer
    // shares reading only while a writer is already there. An open with access 0 passes in either
    // place, even with share mode 0 on both sides.
    const Case cases[] = {
        {R, SR, R, SR, kOpenExisting, kErrorSuccess},
        {R, SR, W, SR | SW, kOpenExisting, kErrorSharingViolation},
        {R, SR | SW, W, SR, kOpenExisting, kErrorSuccess},
        {W, SR | SW, R, SR, kOpenExisting, kErrorSharingViolation},
        {R | W, SR | SW, R | W, SR | SW, kOpenAlways, kErrorSuccess},
        {R, 0, R, SR | SW, kOpenExisting, kErrorSharingViolation},
        {R | W, 0, 0, 0, kOpenExisting, kErrorSuccess},
        {0, 0, R | W, 0, kOpenExisting, kErrorSuccess},
        // Emptying a file writes it, whatever access the open asked for.
        {R, SR, R, SR, kCreateAlways, kErrorSharingViolation},
        {R, SR | SW, R, SR, kCreateAlways, kErrorSuccess},
    };
    ASSERT_EQ(putFile(*fs_, u"\\Shared.txt", "data"), kErrorSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "first " << std::hex << c.firstAccess << "/" << c.firstShare << ", second "
                     << c.secondAccess << "/" << c.secondShare << " disposition " << std::dec
                     << c.secondDisposition);
        std::unique_ptr<OpenFile> first;
        std::unique_ptr<OpenFile> second;
        ASSERT_EQ(
            fs_->open(u"\\Shared.txt", c.firstAccess, c.firstShare, kOpenExisting, &first, nullptr),
            kErrorSuccess);
        // Another spelling names the same file.
        EXPECT_EQ(fs_->open(u"/SHARED.TXT", c.secondAccess, c.secondShare, c.secondDisposition,
                            &second, nullptr),
                  c.error);
        // Both handles are closed before the file is read or written again, since a row's share
        // modes could refuse those opens as well.
        first.reset();
        second.reset();
        if (c.error != kErrorSuccess) {
            EXPECT_EQ(fileText(*fs_, u"\\Shared.txt"), "data") << "a refused open changes nothing";
        }
        // Puts the content back for the next row: the kCreateAlways row that succeeds has emptied
        // the file.
        ASSERT_EQ(putFile(*fs_, u"\\Shared.txt", "data"), kErrorSuccess);
    }
}

// The newcomer is checked against each live open and not just one of them. The third open shares
// reading, which suits the reader but not the writer, and the same call succeeds once the writer
// has gone.
TEST_P(FileSystemBehaviourTest, SharingChecksEveryLiveOpenAndEndsWithIt) {
    ASSERT_EQ(putFile(*fs_, u"\\f.txt", "data"), kErrorSuccess);
    std::unique_ptr<OpenFile> reader;
    std::unique_ptr<OpenFile> writer;
    std::unique_ptr<OpenFile> third;
    ASSERT_EQ(fs_->open(u"\\f.txt", kGenericRead, kShareAll, kOpenExisting, &reader, nullptr),
              kErrorSuccess);
    ASSERT_EQ(fs_->open(u"\\f.txt", kGenericWrite, kShareAll, kOpenExisting, &writer, nullptr),
              kErrorSuccess);
    // Fine with the reader, but the writer's access is not shared.
    EXPECT_EQ(fs_->open(u"\\f.txt", kGenericRead, kFileShareRead, kOpenExisting, &third, nullptr),
              kErrorSharingViolation);
    // Destroying the OpenFile is what closes it, and its access and share mode stop counting from
    // then on.
    writer.reset();
    EXPECT_EQ(fs_->open(u"\\f.txt", kGenericRead, kFileShareRead, kOpenExisting, &third, nullptr),
              kErrorSuccess);

    // Refused while the reader and the third open are alive; the same call passes after both are
    // reset.
    EXPECT_EQ(fs_->remove(u"\\F.TXT"), kErrorSharingViolation);
    reader.reset();
    third.reset();
    EXPECT_EQ(fs_->remove(u"\\F.TXT"), kErrorSuccess);
    EXPECT_EQ(fileText(*fs_, u"\\f.txt"), std::nullopt);
}

TEST_P(FileSystemBehaviourTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    ASSERT_EQ(fs_->createDirectory(u"\\Program Files"), kErrorSuccess);
    // The parent is found under another spelling, so this adds Codewick to the existing folder and
    // doesn't make a second one beside it.
    ASSERT_EQ(fs_->createDirectory(u"\\program files\\Codewick"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Program Files\\Codewick\\LastUser.cfg", "user"), kErrorSuccess);

    EXPECT_EQ(fileText(*fs_, u"/PROGRAM FILES/codewick\\lastuser.CFG"), "user");
    // Writing through another spelling reaches the existing file and doesn't rename it: the
    // listing below has one entry, still spelt LastUser.cfg. Replacing a file differs, as it takes
    // the destination's spelling.
    EXPECT_EQ(putFile(*fs_, u"\\PROGRAM FILES\\CODEWICK\\LASTUSER.CFG", "more", kOpenAlways),
              kErrorSuccess);
    EXPECT_EQ(fs_->createDirectory(u"\\PROGRAM FILES"), kErrorAlreadyExists);

    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(fs_->list(u"\\program files\\codewick", &entries), kErrorSuccess);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"LastUser.cfg");
    EXPECT_EQ(entries[0].size, 4u);
}

TEST_P(FileSystemBehaviourTest, ListsInNameOrderIgnoringCase) {
    ASSERT_EQ(putFile(*fs_, u"\\b.txt", "bbb"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\A_B", ""), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\aab", "x"), kErrorSuccess);
    ASSERT_EQ(fs_->createDirectory(u"\\Zeta"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\c.TXT", ""), kErrorSuccess);

    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(fs_->list(u"\\", &entries), kErrorSuccess);
    // Hides the fixture's names helper within this test. The names are gathered by hand because
    // the sizes and attributes in entries are checked as well.
    std::vector<std::u16string> names;
    for (const DirectoryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    // Names compare as if in upper case: in the second place 'A' (65) comes before '_' (95), so
    // aab precedes A_B. Folding to lower case would swap them, as 'a' is 97. Zeta is last by its
    // name, since folders are sorted among the files and not grouped.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"aab", u"A_B", u"b.txt", u"c.TXT", u"Zeta"}));
    ASSERT_EQ(entries.size(), 5u);
    // The indexes follow the order just checked: 2 is b.txt with its three bytes and 4 is the
    // folder Zeta.
    EXPECT_EQ(entries[2].size, 3u);
    EXPECT_FALSE(entries[2].directory);
    EXPECT_EQ(entries[2].attributes, kFileAttributeNormal);
    EXPECT_TRUE(entries[4].directory);
    EXPECT_EQ(entries[4].attributes, kFileAttributeDirectory);

    // A file can't be listed any more than a missing folder can. The vector still holds the five
    // entries from before, so it is empty at the end only if a refused listing clears it.
    EXPECT_EQ(fs_->list(u"\\Nowhere", &entries), kErrorPathNotFound);
    EXPECT_EQ(fs_->list(u"\\b.txt", &entries), kErrorPathNotFound);
    EXPECT_TRUE(entries.empty());
}

TEST_P(FileSystemBehaviourTest, FoldersAndRemovals) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas can't capture anything; the file system comes
        // in as the argument.
        std::uint32_t (*call)(FileSystem&);
        std::uint32_t error;
    };
    // The rows tell a missing last component (file not found) from a missing parent (path not
    // found). Using the wrong call for the kind, remove on a folder or removeDirectory on a file,
    // gives access denied. The empty path stands for the root, which can be neither created nor
    // removed.
    const Case cases[] = {
        {"create existing folder", [](FileSystem& fs) { return fs.createDirectory(u"\\Data"); },
         kErrorAlreadyExists},
        {"create over a file",
         [](FileSystem& fs) { return fs.createDirectory(u"\\Data\\file.txt"); },
         kErrorAlreadyExists},
        {"create the root", [](FileSystem& fs) { return fs.createDirectory(u"\\"); },
         kErrorAlreadyExists},
        {"create in a missing folder",
         [](FileSystem& fs) { return fs.createDirectory(u"\\Nowhere\\x"); }, kErrorPathNotFound},
        {"remove a non-empty folder", [](FileSystem& fs) { return fs.removeDirectory(u"\\data"); },
         kErrorDirNotEmpty},
        {"remove a missing folder", [](FileSystem& fs) { return fs.removeDirectory(u"\\Other"); },
         kErrorFileNotFound},
        {"remove a file as a folder",
         [](FileSystem& fs) { return fs.removeDirectory(u"\\Data\\file.txt"); },
         kErrorAccessDenied},
        {"remove the root", [](FileSystem& fs) { return fs.removeDirectory(u""); },
         kErrorAccessDenied},
        {"remove a missing file", [](FileSystem& fs) { return fs.remove(u"\\Data\\other.txt"); },
         kErrorFileNotFound},
        {"remove in a missing folder",
         [](FileSystem& fs) { return fs.remove(u"\\Nowhere\\file.txt"); }, kErrorPathNotFound},
        {"remove a folder as a file", [](FileSystem& fs) { return fs.remove(u"\\Data"); },
         kErrorAccessDenied},
        {"remove with a bad name", [](FileSystem& fs) { return fs.remove(u"\\a*"); },
         kErrorInvalidName},
    };
    ASSERT_EQ(fs_->createDirectory(u"\\Data"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\file.txt", "x"), kErrorSuccess);
    // All rows share one tree. That works because each is refused and must leave \Data and its
    // file as the next row expects them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.call(*fs_), c.error);
    }
    EXPECT_EQ(fileText(*fs_, u"\\Data\\file.txt"), "x");

    // The file has to go first: removeDirectory refused this folder above while it still held
    // something.
    EXPECT_EQ(fs_->remove(u"\\DATA\\FILE.TXT"), kErrorSuccess);
    EXPECT_EQ(fs_->removeDirectory(u"\\data"), kErrorSuccess);
    std::uint32_t attributes = 0;
    // Asking for something that isn't there also overwrites the output, here from 0 to
    // kInvalidFileAttributes.
    EXPECT_EQ(fs_->attributes(u"\\Data", &attributes), kErrorFileNotFound);
    EXPECT_EQ(attributes, kInvalidFileAttributes);
}

TEST_P(FileSystemBehaviourTest, AttributesOfWhatIsThere) {
    ASSERT_EQ(fs_->createDirectory(u"\\Data"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\file.txt", "x"), kErrorSuccess);
    struct Case {
        std::u16string path;
        std::uint32_t attributes;
        std::uint32_t error;
    };
    // As with remove, a missing last component and a missing parent give different errors, and a
    // file used as a folder counts as a missing parent. "\Data\.." is refused and not resolved to
    // the root.
    const Case cases[] = {
        {u"\\Data\\FILE.txt", kFileAttributeNormal, kErrorSuccess},
        {u"\\data", kFileAttributeDirectory, kErrorSuccess},
        {u"\\", kFileAttributeDirectory, kErrorSuccess},
        {u"\\Data\\none.txt", kInvalidFileAttributes, kErrorFileNotFound},
        {u"\\None\\file.txt", kInvalidFileAttributes, kErrorPathNotFound},
        {u"\\Data\\file.txt\\x", kInvalidFileAttributes, kErrorPathNotFound},
        {u"\\Data\\..", kInvalidFileAttributes, kErrorBadPathname},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a call that leaves the output alone fails the check, on
        // refusal as well as on success.
        std::uint32_t attributes = 12345;
        EXPECT_EQ(fs_->attributes(c.path, &attributes), c.error);
        EXPECT_EQ(attributes, c.attributes);
    }
}

TEST_P(FileSystemBehaviourTest, ReplaceMovesTheFileOverWhatIsThere) {
    struct Case {
        const char* label;
        std::u16string destination;
        std::vector<std::u16string> dataAfter;   // the listing of \Data afterwards
        std::vector<std::u16string> otherAfter;  // and of \Other
    };
    // The file ends up under the destination's spelling, even where a file was there before:
    // Settings.cfg replaced through settings.CFG is listed as settings.CFG. Parent folders keep
    // their own spelling.
    const Case cases[] = {
        {"onto a missing file",
         u"\\Data\\Fresh.cfg",
         {u"Fresh.cfg", u"Settings.cfg"},
         {u"Keep.cfg"}},
        {"onto a file, spelt otherwise", u"\\DATA\\settings.CFG", {u"settings.CFG"}, {u"Keep.cfg"}},
        {"into another folder", u"\\Other\\New.cfg", {u"Settings.cfg"}, {u"Keep.cfg", u"New.cfg"}},
        {"onto a file in another folder", u"\\other\\KEEP.cfg", {u"Settings.cfg"}, {u"KEEP.cfg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row changes the tree, so it starts on a new one. The new file system is built
        // before the old one is destroyed, which works for the host folder because the two have
        // different numbered roots.
        fs_ = makeFileSystem();
        ASSERT_EQ(fs_->createDirectory(u"\\Data"), kErrorSuccess);
        ASSERT_EQ(fs_->createDirectory(u"\\Other"), kErrorSuccess);
        ASSERT_EQ(putFile(*fs_, u"\\Data\\Settings.cfg", "old settings"), kErrorSuccess);
        ASSERT_EQ(putFile(*fs_, u"\\Other\\Keep.cfg", "kept"), kErrorSuccess);
        ASSERT_EQ(putFile(*fs_, u"\\Data\\Settings.tmp", "new"), kErrorSuccess);

        // The source is spelt differently from the file on purpose, since it too must be found
        // whatever its case.
        EXPECT_EQ(fs_->replace(u"\\data\\settings.TMP", c.destination), kErrorSuccess);
        EXPECT_EQ(fileText(*fs_, c.destination), "new");
        // The source is moved and not copied, so its old name must be free afterwards.
        EXPECT_EQ(fileText(*fs_, u"\\Data\\Settings.tmp"), std::nullopt);
        EXPECT_EQ(names(u"\\Data"), c.dataAfter);
        EXPECT_EQ(names(u"\\Other"), c.otherAfter);
    }
}

// Source and destination are the same file here, so removing the destination before the move would
// lose the content. The other spelling doesn't rename it either: the listing still says
// Settings.cfg, unlike a replace by a different file.
TEST_P(FileSystemBehaviourTest, ReplaceOfAFileByItselfChangesNothing) {
    ASSERT_EQ(putFile(*fs_, u"\\Settings.cfg", "settings"), kErrorSuccess);
    EXPECT_EQ(fs_->replace(u"\\Settings.cfg", u"\\Settings.cfg"), kErrorSuccess);
    EXPECT_EQ(fs_->replace(u"\\Settings.cfg", u"/SETTINGS.CFG"), kErrorSuccess);
    EXPECT_EQ(fileText(*fs_, u"\\Settings.cfg"), "settings");
    EXPECT_EQ(names(u"\\"), std::vector<std::u16string>{u"Settings.cfg"});
}

TEST_P(FileSystemBehaviourTest, ReplaceRefusesAndChangesNothing) {
    struct Case {
        const char* label;
        std::u16string source;
        std::u16string destination;
        std::uint32_t error;
    };
    // Either side can cause the refusal. For the source, missing, under a file and being a folder
    // are told apart; the destination may be missing, but its parent must exist, and it may be
    // neither a folder, in any spelling, nor a read-only file.
    const Case cases[] = {
        {"missing source", u"\\Data\\none.tmp", u"\\Data\\a.cfg", kErrorFileNotFound},
        {"source in a missing folder", u"\\None\\a.tmp", u"\\Data\\a.cfg", kErrorPathNotFound},
        {"source under a file", u"\\Data\\a.tmp\\x", u"\\Data\\a.cfg", kErrorPathNotFound},
        {"source a folder", u"\\Data\\Sub", u"\\Data\\x.cfg", kErrorAccessDenied},
        {"source the root", u"\\", u"\\Data\\x.cfg", kErrorAccessDenied},
        {"source dot dot", u"\\Data\\..\\a.tmp", u"\\Data\\a.cfg", kErrorBadPathname},
        {"destination in a missing folder", u"\\Data\\a.tmp", u"\\None\\a.cfg", kErrorPathNotFound},
        {"destination under a file", u"\\Data\\a.tmp", u"\\Data\\a.cfg\\x", kErrorPathNotFound},
        {"destination a folder", u"\\Data\\a.tmp", u"\\data\\SUB", kErrorAccessDenied},
        {"destination the root", u"\\Data\\a.tmp", u"\\", kErrorAccessDenied},
        {"destination read-only", u"\\Data\\a.tmp", u"\\Data\\Locked.cfg", kErrorAccessDenied},
        {"destination bad name", u"\\Data\\a.tmp", u"\\Data\\a?.cfg", kErrorInvalidName},
    };
    ASSERT_EQ(fs_->createDirectory(u"\\Data"), kErrorSuccess);
    ASSERT_EQ(fs_->createDirectory(u"\\Data\\Sub"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\a.tmp", "new"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\a.cfg", "old"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\Data\\Locked.cfg", "locked"), kErrorSuccess);
    // Set last, after the content has been written, because a read-only file refuses to be
    // replaced and its text is compared at the end.
    ASSERT_EQ(makeReadOnly(*fs_, u"\\Data\\Locked.cfg"), kErrorSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(fs_->replace(c.source, c.destination), c.error);
    }
    EXPECT_EQ(fileText(*fs_, u"\\Data\\a.tmp"), "new");
    EXPECT_EQ(fileText(*fs_, u"\\Data\\a.cfg"), "old");
    EXPECT_EQ(fileText(*fs_, u"\\Data\\Locked.cfg"), "locked");
    // Together with the three contents above, this shows that no refused call moved, renamed or
    // left behind anything: a.tmp is still there beside both possible destinations.
    EXPECT_EQ(names(u"\\Data"),
              (std::vector<std::u16string>{u"a.cfg", u"a.tmp", u"Locked.cfg", u"Sub"}));
    EXPECT_EQ(names(u"\\"), std::vector<std::u16string>{u"Data"});
}

TEST_P(FileSystemBehaviourTest, ReplaceRefusesWhileEitherFileIsOpen) {
    ASSERT_EQ(putFile(*fs_, u"\\a.tmp", "new"), kErrorSuccess);
    ASSERT_EQ(putFile(*fs_, u"\\a.cfg", "old"), kErrorSuccess);
    // Holds first the source and then the destination, each through another spelling, so the check
    // has to recognise the open file whatever its case.
    for (const std::u16string_view held : {u"\\A.TMP", u"\\A.CFG"}) {
        std::unique_ptr<OpenFile> file;
        // Even the most permissive open holds the file in place.
        ASSERT_EQ(fs_->open(held, kGenericRead, kShareAll, kOpenExisting, &file, nullptr),
                  kErrorSuccess);
        EXPECT_EQ(fs_->replace(u"\\a.tmp", u"\\a.cfg"), kErrorSharingViolation);
        // The held handle still reads its own content, so the refused replace left the file under
        // it alone. The handle closes at the end of each round, which is why the replace after the
        // loop can succeed.
        EXPECT_EQ(test_support::readAll(*file), held == u"\\A.TMP" ? "new" : "old");
    }
    EXPECT_EQ(fileText(*fs_, u"\\a.cfg"), "old");
    EXPECT_EQ(fs_->replace(u"\\a.tmp", u"\\a.cfg"), kErrorSuccess) << "once both are closed";
    EXPECT_EQ(fileText(*fs_, u"\\a.cfg"), "new");
}

}  // namespace
}  // namespace sim::fs
