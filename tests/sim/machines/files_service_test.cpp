// The file calls as a program makes them: handles, dispositions and their last errors, the file
// pointer in two halves, sharing between opens, and the program-files folder.
#include <gtest/gtest.h>

#include <functional>

#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::machines {
namespace {

// Exercises the file calls from inside a simulated process on the handheld, since handles belong
// to the process that opens them. run() stores the test's lambda here and starts the one installed
// image, whose entry point calls it; the simulation then runs until idle, and values captured by
// reference can be checked. Files are prepared and read back directly in the handheld's memory
// file system, without handles. The variable is shared by all tests, so one body is in use at a
// time.
std::function<void(platform::System&)> gProgram;
// A plain function can carry no captures, so it reaches the test's lambda through gProgram. The
// exit code is 0 whatever the body did; outcomes travel through the captured variables.
std::uint32_t runProgram(platform::System& system) {
    gProgram(system);
    return 0;
}

class FilesServiceTest : public ::testing::Test {
protected:
    // The id "files" ties the two steps together: the image on the device names it, and the
    // program table maps it to runProgram. run() needs both in place.
    FilesServiceTest() {
        sim.programs().add({"files", &runProgram, false});
        memory().writeFile(u"\\Windows\\Files.exe", makeProgramImage("files"));
    }
    // Drops the lambda, whose references point at locals of a test that has ended.
    ~FilesServiceTest() override { gProgram = nullptr; }

    // The cast is unchecked and relies on the handheld's files being a MemoryFileSystem, which
    // offers the writing and reading of whole files that the tests use.
    fs::MemoryFileSystem& memory() {
        return static_cast<fs::MemoryFileSystem&>(sim.handheld().files());
    }
    // The body has to be stored before the start, and its effects can be relied on only after
    // runUntilIdle. A failed start is recorded and leaves run() early, but the calling test goes
    // on.
    void run(std::function<void(platform::System&)> program) {
        gProgram = std::move(program);
        ASSERT_NE(
            talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Files.exe", u"")),
            nullptr);
        sim.runUntilIdle(kernel::seconds(1));
    }

    Simulation sim;
};

// The rows share one file system: old.cfg exists throughout, while new1.cfg and new2.cfg are
// absent until their own rows create them. A successful open may still leave an error code:
// kCreateAlways and kOpenAlways report kErrorAlreadyExists when the file was there before.
TEST_F(FilesServiceTest, DispositionsReportWhatTheyFound) {
    memory().writeFile(u"\\Temp\\old.cfg", std::string_view("abc"));
    struct Case {
        const char16_t* path;
        std::uint32_t disposition;
        bool opens;
        std::uint32_t lastError;
    };
    const Case cases[] = {
        {u"\\Temp\\old.cfg", platform::kCreateAlways, true, platform::kErrorAlreadyExists},
        {u"\\Temp\\old.cfg", platform::kOpenAlways, true, platform::kErrorAlreadyExists},
        {u"\\Temp\\old.cfg", platform::kOpenExisting, true, platform::kErrorSuccess},
        {u"\\Temp\\old.cfg", platform::kCreateNew, false, platform::kErrorFileExists},
        {u"\\Temp\\new1.cfg", platform::kCreateAlways, true, platform::kErrorSuccess},
        {u"\\Temp\\new2.cfg", platform::kOpenAlways, true, platform::kErrorSuccess},
        {u"\\Temp\\new3.cfg", platform::kOpenExisting, false, platform::kErrorFileNotFound},
        {u"\\NoFolder\\x.cfg", platform::kCreateAlways, false, platform::kErrorPathNotFound},
        {u"\\Temp\\x.cfg", 9, false, platform::kErrorInvalidParameter},
    };
    run([&](platform::System& system) {
        for (const Case& c : cases) {
            platform::Handle file =
                system.files().createFile(c.path, platform::kGenericRead | platform::kGenericWrite,
                                          0, c.disposition, platform::kFileAttributeNormal);
            EXPECT_EQ(file.valid(), c.opens) << c.disposition;
            // Read before closeHandle, which could change it. The third row follows one that ended
            // with kErrorAlreadyExists and must report kErrorSuccess, so a code left from an
            // earlier call may not show through.
            EXPECT_EQ(system.kernel().getLastError(), c.lastError) << c.disposition;
            if (c.opens) {
                // The files are opened with share mode 0, so a handle left open would turn the
                // next open of old.cfg into a sharing violation.
                EXPECT_TRUE(system.kernel().closeHandle(file));
            } else {
                EXPECT_EQ(file, platform::kInvalidHandle);
            }
        }
    });
}

TEST_F(FilesServiceTest, ReadWriteSeekAndSizeThroughOneHandle) {
    std::string readBack(16, '\0');
    run([&](platform::System& system) {
        auto& files = system.files();
        platform::Handle file = files.createFile(
            u"\\Temp\\data.bin", platform::kGenericRead | platform::kGenericWrite, 0,
            platform::kCreateAlways, platform::kFileAttributeNormal);
        std::uint32_t done = 0;
        EXPECT_TRUE(files.writeFile(file, "0123456789", 10, &done));
        EXPECT_EQ(done, 10u);
        // Starts at 7 so that reading 0 afterwards proves that the upper half of the size was
        // written.
        std::uint32_t high = 7;
        EXPECT_EQ(files.getFileSize(file, &high), 10u);
        EXPECT_EQ(high, 0u);
        // Four back from the end of ten bytes is position 6, so the read that asks for 16 gets
        // only the 4 bytes 6789.
        EXPECT_EQ(files.setFilePointer(file, -4, nullptr, platform::kFileEnd), 6u);
        EXPECT_TRUE(files.readFile(file, readBack.data(), 16, &done));
        EXPECT_EQ(done, 4u);
        // At the end a read succeeds with nothing.
        EXPECT_TRUE(files.readFile(file, readBack.data() + 4, 16, &done));
        EXPECT_EQ(done, 0u);
        // Before the start is refused and the pointer stays.
        EXPECT_EQ(files.setFilePointer(file, -11, nullptr, platform::kFileEnd),
                  platform::kInvalidFileSize);
        // Moving by 0 from the current position returns the position. It is 10, because the reads
        // reached the end and the refused move changed nothing.
        std::int32_t moveHigh = 0;
        EXPECT_EQ(files.setFilePointer(file, 0, &moveHigh, platform::kFileCurrent), 10u);
        system.kernel().closeHandle(file);
        // The variable still holds the old number, but once closed it no longer stands for an open
        // file.
        EXPECT_FALSE(files.readFile(file, readBack.data(), 1, &done));
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidHandle);
    });
    EXPECT_EQ(readBack.substr(0, 4), "6789");
}

TEST_F(FilesServiceTest, SharingIsEnforcedBetweenOpenHandles) {
    memory().writeFile(u"\\Temp\\shared.cfg", std::string_view("x"));
    run([&](platform::System& system) {
        auto& files = system.files();
        platform::Handle reader = files.createFile(u"\\Temp\\shared.cfg", platform::kGenericRead,
                                                   platform::kFileShareRead,
                                                   platform::kOpenExisting, 0);
        ASSERT_TRUE(reader.valid());
        // This open would itself tolerate the reader, as it shares reading. The refusal comes from
        // the first handle, which admits other readers but no writer.
        platform::Handle writer = files.createFile(u"\\Temp\\shared.cfg", platform::kGenericWrite,
                                                   platform::kFileShareRead,
                                                   platform::kOpenExisting, 0);
        EXPECT_FALSE(writer.valid());
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorSharingViolation);
        // An open handle that does not share deletion blocks it; the same call succeeds below once
        // the reader is closed.
        EXPECT_FALSE(files.deleteFile(u"\\Temp\\shared.cfg"));
        system.kernel().closeHandle(reader);
        EXPECT_TRUE(files.deleteFile(u"\\Temp\\shared.cfg"));
        EXPECT_EQ(files.getFileAttributes(u"\\Temp\\shared.cfg"), platform::kInvalidFileAttributes);
    });
}

TEST_F(FilesServiceTest, DeleteAndRenameFilePutsTheNewFileInPlaceOfTheOld) {
    memory().writeFile(u"\\Temp\\LastUser.cfg", std::string_view("old"));
    const char16_t* target = u"\\Temp\\LastUser.cfg";
    const char16_t* temporary = u"\\Temp\\LastUser.tmp";
    bool replaced = false;
    bool replacedAgain = true;
    std::uint32_t againError = 0;
    run([&](platform::System& system) {
        auto& files = system.files();
        platform::Handle file =
            files.createFile(temporary, platform::kGenericWrite, 0, platform::kCreateAlways,
                             platform::kFileAttributeNormal);
        std::uint32_t done = 0;
        EXPECT_TRUE(files.writeFile(file, "new", 3, &done));
        // The first argument is the file to be replaced, the second the one that takes its name.
        // The second is still open here with share mode 0.
        EXPECT_FALSE(files.deleteAndRenameFile(target, temporary)) << "not while it is open";
        EXPECT_EQ(system.kernel().getLastError(), platform::kErrorSharingViolation);
        system.kernel().closeHandle(file);
        replaced = files.deleteAndRenameFile(target, temporary);
        // The first call moved the temporary file away, so the repeat has no source. The content
        // read at the end shows that the target survives this failed call.
        replacedAgain = files.deleteAndRenameFile(target, temporary);
        againError = system.kernel().getLastError();
    });
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(replacedAgain);
    EXPECT_EQ(againError, platform::kErrorFileNotFound) << "the temporary file is gone";
    const auto content = memory().readFile(target);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(std::string(content->begin(), content->end()), "new");
}

TEST_F(FilesServiceTest, ProgramFilesFolderOrItsAbsence) {
    char16_t buffer[64] = {};
    bool reported = false, withoutRoom = true, whenUnavailable = true;
    run([&](platform::System& system) {
        reported = system.files().getProgramFilesFolder(buffer, 64);
        // The path has 14 characters and needs a terminating zero, so 15 units. Room for 4 makes
        // the call fail instead of returning a shortened path.
        char16_t tiny[4];
        withoutRoom = system.files().getProgramFilesFolder(tiny, 4);
    });
    EXPECT_TRUE(reported);
    EXPECT_EQ(std::u16string(buffer), u"\\Program Files");
    EXPECT_FALSE(withoutRoom);
    // Takes the folder away for a second process, whose buffer of 64 rules out lack of room as the
    // reason for the failure.
    sim.handheld().setProgramFilesFolder(std::nullopt);
    run([&](platform::System& system) {
        char16_t other[64];
        whenUnavailable = system.files().getProgramFilesFolder(other, 64);
    });
    EXPECT_FALSE(whenUnavailable);
}

TEST_F(FilesServiceTest, HandlesOfAnEndedProcessAreClosed) {
    memory().writeFile(u"\\Temp\\held.cfg", std::string_view("x"));
    run([&](platform::System& system) {
        system.files().createFile(u"\\Temp\\held.cfg", platform::kGenericWrite, 0,
                                  platform::kOpenExisting, 0);  // never closed
    });
    // The process has ended by now. Its handle was opened with share mode 0, so a successful
    // removal is the evidence that it no longer holds the file.
    EXPECT_EQ(memory().remove(u"\\Temp\\held.cfg"), platform::kErrorSuccess);
}

}  // namespace
}  // namespace sim::machines
