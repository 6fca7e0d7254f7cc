/*
 * Tests the in-memory file system together with the faults it can be told to produce: a chosen
 * call that fails, a short write, a power cut after a number of bytes, and a capacity limit. Fault
 * tests start from a `Scene`, and a table with one call of each kind is run against it. Results
 * are checked with `readFile` and `exists`, which go on answering while the power is off, so a
 * test can see what was stored at the moment of the cut. The rewrite test combines these parts to
 * show that replacing a file through a temporary one leaves a whole record at every cut.
 */
#include "sim/fs/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/results.h"
#include "tests/sim/fs/fs_test_support.h"

namespace sim::fs {
namespace {

using namespace platform;
using test_support::attributesOf;
using test_support::fileText;
using test_support::kReadWrite;
using test_support::kShareAll;

// One code serves for every kind of call, so a match means the planted error came through
// unchanged and not one the operation chose.
constexpr std::uint32_t kInjected = kErrorReadFault;

// Keeps "no such file" apart from an empty file: the first stays `nullopt`, which equals no text.
std::optional<std::string> asText(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// "\f.txt" ("data") open for reading and writing, "\g.txt" ("gone") and an empty folder
// "\empty".
struct Scene {
    // Uses `EXPECT_EQ` throughout because GoogleTest's `ASSERT_*` macros return from the function
    // and cannot be used in a constructor.
    Scene() {
        EXPECT_EQ(fs.writeFile(u"\\f.txt", "data"), kErrorSuccess);
        EXPECT_EQ(fs.writeFile(u"\\g.txt", "gone"), kErrorSuccess);
        EXPECT_EQ(fs.createDirectory(u"\\empty"), kErrorSuccess);
        EXPECT_EQ(fs.open(u"\\f.txt", kReadWrite, kShareAll, kOpenExisting, &file, nullptr),
                  kErrorSuccess);
    }

    // Writes at the handle's current position, so calls in a row continue one another. A caller
    // that does not care about the count may leave out `done`.
    std::uint32_t write(std::string_view text, std::uint32_t* done = nullptr) {
        std::uint32_t ignored = 0;
        return file->write(text.data(), static_cast<std::uint32_t>(text.size()),
                           done != nullptr ? done : &ignored);
    }
    // Goes by path and not through `file`, so looking at the content does not move the handle's
    // position.
    std::optional<std::string> content(std::u16string_view path) const {
        return asText(fs.readFile(path));
    }

    MemoryFileSystem fs;
    std::unique_ptr<OpenFile> file;
};

// One call of each kind, each one that succeeds again when repeated.
struct CallCase {
    const char* label;
    FsOperation operation;
    // A plain function pointer, so the lambdas below can capture nothing and must work from the
    // two arguments.
    std::uint32_t (*call)(MemoryFileSystem&, OpenFile&);
};

// The calls rely on the names `Scene` sets up. Removing, moving and creating use up what they act
// on, so a call that is meant to succeed needs a `Scene` of its own.
const CallCase kEveryCall[] = {
    {"open", FsOperation::kOpen,
     [](MemoryFileSystem& fs, OpenFile&) {
         std::unique_ptr<OpenFile> file;
         return fs.open(u"\\f.txt", kGenericRead, kShareAll, kOpenExisting, &file, nullptr);
     }},
    {"read", FsOperation::kRead,
     [](MemoryFileSystem&, OpenFile& file) {
         char byte = 0;
         std::uint32_t done = 0;
         return file.read(&byte, 1, &done);
     }},
    {"write", FsOperation::kWrite,
     [](MemoryFileSystem&, OpenFile& file) {
         std::uint32_t done = 0;
         return file.write("w", 1, &done);
     }},
    {"seek", FsOperation::kSeek,
     [](MemoryFileSystem&, OpenFile& file) { return file.seek(0, kFileBegin, nullptr); }},
    {"remove", FsOperation::kRemove,
     [](MemoryFileSystem& fs, OpenFile&) { return fs.remove(u"\\g.txt"); }},
    {"replace", FsOperation::kReplace,
     [](MemoryFileSystem& fs, OpenFile&) { return fs.replace(u"\\g.txt", u"\\moved.txt"); }},
    {"create folder", FsOperation::kCreateDirectory,
     [](MemoryFileSystem& fs, OpenFile&) { return fs.createDirectory(u"\\new"); }},
    {"remove folder", FsOperation::kRemoveDirectory,
     [](MemoryFileSystem& fs, OpenFile&) { return fs.removeDirectory(u"\\empty"); }},
    {"attributes", FsOperation::kAttributes,
     [](MemoryFileSystem& fs, OpenFile&) {
         std::uint32_t attributes = 0;
         return fs.attributes(u"\\f.txt", &attributes);
     }},
    {"list", FsOperation::kList,
     [](MemoryFileSystem& fs, OpenFile&) {
         std::vector<DirectoryEntry> entries;
         return fs.list(u"\\", &entries);
     }},
};

TEST(MemoryFileSystemFaultTest, InjectedFailureFailsTheCallAndDoesNothing) {
    for (const CallCase& c : kEveryCall) {
        SCOPED_TRACE(c.label);
        Scene s;
        // The count starts from here, so 1 means the very next call of this kind.
        s.fs.faults().failCall(c.operation, 1, kInjected);
        EXPECT_EQ(c.call(s.fs, *s.file), kInjected);
        // These checks come before the second call, which really does remove, move or create. A
        // write that got through would have left "wata".
        EXPECT_EQ(s.content(u"\\f.txt"), "data");
        EXPECT_TRUE(s.fs.exists(u"\\g.txt"));
        EXPECT_TRUE(s.fs.exists(u"\\empty"));
        EXPECT_FALSE(s.fs.exists(u"\\new"));
        EXPECT_FALSE(s.fs.exists(u"\\moved.txt"));
        EXPECT_EQ(c.call(s.fs, *s.file), kErrorSuccess) << "the fault is spent";
    }
}

TEST(MemoryFileSystemFaultTest, InjectedFailuresCountCallsOfTheirKindFromWhenSet) {
    Scene s;
    std::unique_ptr<OpenFile> file;
    auto openAgain = [&] {
        return s.fs.open(u"\\f.txt", kGenericRead, kShareAll, kOpenExisting, &file, nullptr);
    };
    ASSERT_EQ(openAgain(), kErrorSuccess);  // before the faults: not counted
    // Counting from here, opens 1 and 2 succeed, 3 and 4 fail with their own errors, and 5
    // succeeds again.
    s.fs.faults().failCall(FsOperation::kOpen, 3, kErrorNotEnoughMemory);
    // This one is dropped, not moved on to a later call: its error turns up in none of the opens
    // below.
    s.fs.faults().failCall(FsOperation::kOpen, 3, kErrorGenFailure);  // same call: first set wins
    s.fs.faults().failCall(FsOperation::kOpen, 4, kErrorWriteProtect);
    EXPECT_EQ(openAgain(), kErrorSuccess);
    EXPECT_EQ(s.write("x"), kErrorSuccess);  // other kinds do not count
    EXPECT_EQ(s.fs.remove(u"\\g.txt"), kErrorSuccess);
    EXPECT_EQ(openAgain(), kErrorSuccess);
    EXPECT_EQ(openAgain(), kErrorNotEnoughMemory);
    EXPECT_EQ(openAgain(), kErrorWriteProtect);
    EXPECT_EQ(openAgain(), kErrorSuccess);

    s.fs.faults().failCall(FsOperation::kWrite, 1, kErrorWriteFault);
    // Discards the write fault before it was met, so the next write succeeds.
    s.fs.faults().clear();
    EXPECT_EQ(s.write("x"), kErrorSuccess);
}

TEST(MemoryFileSystemFaultTest, ShortWriteStoresTheFirstBytesAndReportsThem) {
    Scene s;
    // A short write still reports success; only `done` tells the caller. "abc" goes over "data" to
    // give "abca", the position moves by 3 and not by 8, and "XY" then lands at 3, giving "abcXY".
    s.fs.faults().shortenNextWrite(3);
    std::uint32_t done = 0;
    EXPECT_EQ(s.write("abcdefgh", &done), kErrorSuccess);
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(s.write("XY", &done), kErrorSuccess);
    EXPECT_EQ(done, 2u) << "only the next write is short";
    EXPECT_EQ(s.content(u"\\f.txt"), "abcXY");
}

TEST(MemoryFileSystemFaultTest, PowerCutKeepsWhatWasWrittenAndStopsEveryCall) {
    Scene s;
    std::unique_ptr<OpenFile> other;
    ASSERT_EQ(s.fs.open(u"\\h.txt", kReadWrite, 0, kCreateNew, &other, nullptr), kErrorSuccess);
    // The budget is shared by all files: "abc" and "12" use 5 of the 7 bytes, so only "de" of the
    // next write is stored.
    s.fs.faults().cutPowerAfter(7);
    std::uint32_t done = 0;
    EXPECT_EQ(s.write("abc", &done), kErrorSuccess);
    EXPECT_EQ(other->write("12", 2, &done), kErrorSuccess);
    EXPECT_FALSE(s.fs.faults().powerIsOff());
    EXPECT_EQ(s.write("defgh", &done), kErrorNotReady) << "the write crossing the cut";
    EXPECT_EQ(done, 2u);
    EXPECT_TRUE(s.fs.faults().powerIsOff());
    EXPECT_EQ(s.content(u"\\f.txt"), "abcde") << "the bytes before the cut stay";
    EXPECT_EQ(s.content(u"\\h.txt"), "12");

    // One `Scene` serves for the whole table here, because with the power off no call changes
    // anything.
    for (const CallCase& c : kEveryCall) {
        EXPECT_EQ(c.call(s.fs, *s.file), kErrorNotReady) << c.label;
    }
    EXPECT_TRUE(s.fs.exists(u"\\g.txt"));
    EXPECT_FALSE(s.fs.exists(u"\\moved.txt"));

    // The old handle is still usable and stands after the 2 bytes that were stored, so "!" lands
    // at 5. `fileText` goes through open and read, which need the power, unlike `content`.
    s.fs.faults().restorePower();
    EXPECT_EQ(fileText(s.fs, u"\\f.txt"), "abcde");
    EXPECT_EQ(s.write("!", &done), kErrorSuccess);
    EXPECT_EQ(s.content(u"\\f.txt"), "abcde!");
}

TEST(MemoryFileSystemFaultTest, PowerCutOnAWriteBoundary) {
    Scene s;
    // The first write uses the budget exactly and succeeds; the failure comes with the next one,
    // which stores nothing. The final "a" is left over from "data".
    s.fs.faults().cutPowerAfter(3);
    std::uint32_t done = 0;
    EXPECT_EQ(s.write("abc", &done), kErrorSuccess) << "the write that reaches the cut completes";
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(s.write("d", &done), kErrorNotReady);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(s.content(u"\\f.txt"), "abca");

    s.fs.faults().restorePower();
    s.fs.faults().cutPowerAfter(0);
    EXPECT_EQ(s.write("e", &done), kErrorNotReady) << "a cut after nothing is at once";
}

// A settings file rewritten the safe way: the new record goes to a temporary file beside it,
// which then replaces the file in one step.
constexpr std::u16string_view kSettings = u"\\Program Files\\Codewick\\LastUser.cfg";
constexpr std::u16string_view kTemporary = u"\\Program Files\\Codewick\\LastUser.tmp";

// The settings file is touched only by the replace at the end, so any earlier failure leaves the
// old record as it was. A failed write may leave a partial temporary file, which `kCreateAlways`
// empties on the next attempt.
std::uint32_t rewriteSettings(MemoryFileSystem& fs, const std::string& record) {
    std::unique_ptr<OpenFile> file;
    if (const std::uint32_t error =
            fs.open(kTemporary, kGenericWrite, 0, kCreateAlways, &file, nullptr);
        error != kErrorSuccess) {
        return error;
    }
    std::uint32_t done = 0;
    const std::uint32_t error =
        file->write(record.data(), static_cast<std::uint32_t>(record.size()), &done);
    // The temporary file was opened with no sharing, so the handle is closed before the replace
    // has to move the file.
    file.reset();
    if (error != kErrorSuccess) {
        return error;
    }
    // A short write reports success, so the count must be checked too; otherwise a cut-off record
    // would replace a good one.
    return done == record.size() ? fs.replace(kTemporary, kSettings) : kErrorWriteFault;
}

// All 118 bytes differ from one another, and records started from 'a' and 'A' differ by 32 at
// every position, so a mixture of the two cannot pass for either.
std::string record(char first) {
    std::string bytes(118, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(first + i);
    }
    return bytes;
}

TEST(MemoryFileSystemReplaceTest, PowerCutDuringARewriteLeavesTheOldOrTheNewRecordWhole) {
    const std::string before = record('a');
    const std::string after = record('A');
    // Every byte count of the write, and one past it (the power stays on through the rewrite).
    for (std::uint64_t cut = 0; cut <= after.size() + 1; ++cut) {
        SCOPED_TRACE(::testing::Message() << "power cut after " << cut << " bytes");
        MemoryFileSystem fs;
        ASSERT_EQ(fs.writeFile(kSettings, before), kErrorSuccess);
        fs.faults().cutPowerAfter(cut);
        const std::uint32_t result = rewriteSettings(fs, after);
        // Also cancels what is left of the budget. At a cut of 119 one byte remains, and the
        // second rewrite of 118 bytes would otherwise run into it.
        fs.faults().restorePower();

        EXPECT_EQ(asText(fs.readFile(kSettings)), result == kErrorSuccess ? after : before);
        // At a cut of 118 the write itself completes, but the power is then off and the replace
        // fails, so the old record stays. Only 119 leaves the power on for the replace.
        EXPECT_EQ(result == kErrorSuccess, cut > after.size());

        // With the power back the next rewrite goes through, over whatever the cut left behind.
        ASSERT_EQ(rewriteSettings(fs, after), kErrorSuccess);
        EXPECT_EQ(asText(fs.readFile(kSettings)), after);
        EXPECT_FALSE(fs.exists(kTemporary));
        EXPECT_EQ(fs.usedBytes(), after.size()) << "the replaced file's bytes are freed";
    }
}

TEST(MemoryFileSystemCapacityTest, RefusesGrowthPastIt) {
    Scene s;
    s.fs.setCapacity(12);  // "data" and "gone" hold 8
    // A value no call here would store, so the zero below must come from the refused write.
    std::uint32_t done = 99;
    ASSERT_EQ(s.file->seek(0, kFileEnd, nullptr), kErrorSuccess);
    // Four bytes are free and five are needed. The write is refused whole and not shortened to
    // what fits.
    EXPECT_EQ(s.write("12345", &done), kErrorDiskFull);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(s.content(u"\\f.txt"), "data") << "a refused write stores nothing";

    EXPECT_EQ(s.write("1234", &done), kErrorSuccess);
    EXPECT_EQ(s.fs.usedBytes(), 12u);
    ASSERT_EQ(s.file->seek(0, kFileBegin, nullptr), kErrorSuccess);
    EXPECT_EQ(s.write("DATA", &done), kErrorSuccess) << "overwriting needs no room";

    ASSERT_EQ(s.file->seek(0, kFileBegin, nullptr), kErrorSuccess);
    ASSERT_EQ(s.fs.remove(u"\\g.txt"), kErrorSuccess);
    EXPECT_EQ(s.fs.usedBytes(), 8u);
    // The file holds 8 bytes and the position becomes 12, so one byte would make it 13 long: 4 for
    // the gap and 1 for "x", with only 4 free.
    ASSERT_EQ(s.file->seek(4, kFileEnd, nullptr), kErrorSuccess);
    EXPECT_EQ(s.write("x", &done), kErrorDiskFull) << "the gap before it counts";
    ASSERT_EQ(s.file->seek(0, kFileEnd, nullptr), kErrorSuccess);
    EXPECT_EQ(s.write("wxyz", &done), kErrorSuccess);

    std::unique_ptr<OpenFile> again;
    // Truncating gives the room back at once, even though the first handle is still open.
    ASSERT_EQ(s.fs.open(u"\\f.txt", kReadWrite, kShareAll, kTruncateExisting, &again, nullptr),
              kErrorSuccess);
    EXPECT_EQ(s.fs.usedBytes(), 0u);
}

TEST(MemoryFileSystemReadOnlyTest, FileRefusesChange) {
    Scene s;
    // Closes the writing handle first, so that the refusals below come from the attribute and not
    // from an open file.
    s.file.reset();
    ASSERT_EQ(s.fs.setReadOnly(u"\\F.TXT", true), kErrorSuccess);
    EXPECT_EQ(attributesOf(s.fs, u"\\f.txt"), kFileAttributeReadOnly);

    struct Case {
        std::uint32_t access;
        std::uint32_t disposition;
        std::uint32_t error;
    };
    // Reading is allowed with any disposition that leaves the content alone. `kCreateAlways` is
    // refused even for reading because it would empty the file, and `kCreateNew` reports that the
    // file exists before the attribute counts.
    const Case cases[] = {
        {kGenericRead, kOpenExisting, kErrorSuccess},
        {kGenericRead, kOpenAlways, kErrorSuccess},
        {kGenericWrite, kOpenExisting, kErrorAccessDenied},
        {kReadWrite, kOpenAlways, kErrorAccessDenied},
        {kGenericRead, kCreateAlways, kErrorAccessDenied},
        {kReadWrite, kTruncateExisting, kErrorAccessDenied},
        {kGenericRead, kCreateNew, kErrorFileExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.access << " disposition " << c.disposition);
        std::unique_ptr<OpenFile> file;
        EXPECT_EQ(s.fs.open(u"\\f.txt", c.access, kShareAll, c.disposition, &file, nullptr),
                  c.error);
    }
    EXPECT_EQ(s.fs.remove(u"\\f.txt"), kErrorAccessDenied);
    EXPECT_EQ(s.content(u"\\f.txt"), "data");

    ASSERT_EQ(s.fs.setReadOnly(u"\\f.txt", false), kErrorSuccess);
    EXPECT_EQ(attributesOf(s.fs, u"\\f.txt"), kFileAttributeNormal);
    EXPECT_EQ(s.fs.remove(u"\\f.txt"), kErrorSuccess);
    // The file is gone by now, and a folder gets the same answer, since the attribute is for files
    // only.
    EXPECT_EQ(s.fs.setReadOnly(u"\\f.txt", true), kErrorFileNotFound);
    EXPECT_EQ(s.fs.setReadOnly(u"\\empty", true), kErrorFileNotFound);
}

TEST(MemoryFileSystemSetUpTest, WriteFileMakesTheFoldersOnTheWay) {
    MemoryFileSystem fs;
    ASSERT_EQ(fs.writeFile(u"\\Program Files\\Codewick\\Codewick.exe", "image"), kErrorSuccess);
    EXPECT_TRUE(fs.exists(u"\\program files"));
    EXPECT_EQ(attributesOf(fs, u"\\Program Files\\Codewick"), kFileAttributeDirectory);
    EXPECT_EQ(asText(fs.readFile(u"\\PROGRAM FILES\\codewick\\codewick.EXE")), "image");
    ASSERT_EQ(fs.writeFile(u"\\Program Files\\Codewick\\Codewick.exe", "v2"), kErrorSuccess);
    EXPECT_EQ(asText(fs.readFile(u"\\Program Files\\Codewick\\Codewick.exe")), "v2");
    // The 5 bytes of "image" were given back when "v2" replaced them, and the folders take no
    // space.
    EXPECT_EQ(fs.usedBytes(), 2u);

    EXPECT_EQ(fs.readFile(u"\\Program Files"), std::nullopt) << "a folder has no bytes";
    EXPECT_EQ(fs.readFile(u"\\missing"), std::nullopt);
    EXPECT_FALSE(fs.exists(u"\\missing"));
    // A file in the middle of a path cannot serve as a folder, and `writeFile` does not turn it
    // into one.
    EXPECT_EQ(fs.writeFile(u"\\Program Files\\Codewick\\Codewick.exe\\x", "no"),
              kErrorPathNotFound);
    EXPECT_EQ(fs.writeFile(u"\\Program Files", "no"), kErrorAccessDenied);
    EXPECT_EQ(fs.writeFile(u"\\a\\..\\b", "no"), kErrorBadPathname);
}

TEST(MemoryFileSystemSetUpTest, SetUpIgnoresFaultsAndSharing) {
    MemoryFileSystem fs;
    std::unique_ptr<OpenFile> exclusive;
    ASSERT_EQ(fs.open(u"\\f.txt", kReadWrite, 0, kCreateNew, &exclusive, nullptr), kErrorSuccess);
    // A cut after zero bytes takes the power at once, so the write below has both the cut and an
    // exclusive handle against it.
    fs.faults().cutPowerAfter(0);
    EXPECT_EQ(fs.writeFile(u"\\f.txt", "factory"), kErrorSuccess);
    EXPECT_EQ(asText(fs.readFile(u"\\f.txt")), "factory");
    // The handle opened earlier sees the 7 bytes of "factory", so set-up changes the content of
    // the open file and does not put a new file in its place.
    EXPECT_EQ(exclusive->size(), 7u);
}

TEST(MemoryFileSystemLifetimeTest, OpenFileOutlivesItsFileSystem) {
    std::unique_ptr<OpenFile> file;
    {
        // The inner scope destroys the file system while `file` stays open, so the handle has to
        // keep the content alive by itself.
        MemoryFileSystem fs;
        ASSERT_EQ(fs.open(u"\\f.txt", kReadWrite, 0, kCreateNew, &file, nullptr), kErrorSuccess);
    }
    std::uint32_t done = 0;
    EXPECT_EQ(file->write("still", 5, &done), kErrorSuccess);
    EXPECT_EQ(test_support::readAll(*file), "still");
}

}  // namespace
}  // namespace sim::fs
