// The settings record and its files: the field table's promises, the six paths, reading and
// writing whole records, and a rewrite that survives a power cut at any byte.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "codewick/settings/settings_files.h"
#include "kit/kit_simulation.h"
#include "tests/support/program_runner.h"

namespace codewick::settings {
namespace {

using ProgramRunner = talvik::testing::ProgramRunner<kit::KitSimulation>;

// Checks the field table that ties record bytes to engine parameters, then the files that store
// whole records. The table tests only read constants. The file tests go through withFiles(), which
// starts a program on the simulated handheld and builds the paths, while the handheld's files stay
// in the fixture's runner from one call to the next; a test can thus write in one program and read
// in another. recordBytes() supplies ramps of consecutive bytes from a seed, so a shifted or mixed
// record shows in a comparison.
std::vector<std::uint8_t> recordBytes(std::uint8_t seed, std::size_t size = kSettingsRecordSize) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

TEST(SettingsFields, TableDescribesEveryByteInOrder) {
    for (std::size_t i = 0; i < kSettingsRecordSize; ++i) {
        // The table is indexed by field, as in kFields[e.field] further down, so an entry out of
        // place would describe another byte.
        EXPECT_EQ(kFields[i].field, i) << kFields[i].name;
        EXPECT_LE(kFields[i].low, kFields[i].high) << kFields[i].name;
    }
    EXPECT_EQ(kFields[0x70].field, scanButton);
    EXPECT_EQ(kFields[0x75].field, triggerMode);
}

TEST(SettingsFields, EngineBytesAscendByParameterOneByteThenF0ThenF1) {
    for (std::size_t i = 1; i < kFirstWedgeField; ++i) {
        // Strictly less also rules out a parameter listed twice. One-byte numbers are below 0x100,
        // which puts them ahead of 0xF0xx and 0xF1xx.
        EXPECT_LT(kFields[i - 1].parameter, kFields[i].parameter) << kFields[i].name;
    }
    for (std::size_t i = 0; i < kFirstWedgeField; ++i) {
        const std::uint16_t number = kFields[i].parameter;
        // The high byte decides: 0xF16A >> 8 is 0xF1 and passes, while 0x0100 to 0xEFFF and
        // everything from 0xF200 up fail.
        EXPECT_TRUE(number < 0x100 || (number >> 8) == 0xF0 || (number >> 8) == 0xF1)
            << kFields[i].name;
    }
    for (std::size_t i = kFirstWedgeField; i < kSettingsRecordSize; ++i) {
        EXPECT_EQ(kFields[i].parameter, kWedge) << kFields[i].name;
        EXPECT_EQ(kFields[i].page, Page::User) << kFields[i].name;
    }
}

TEST(SettingsFields, FieldsTheOtherSubsystemsReadSitWhereTheyExpect) {
    struct Expected {
        Field field;
        std::uint8_t offset;
        std::uint16_t parameter;
    };
    // A file is the record's bytes with nothing else, so moving an offset would make files already
    // written read back into the wrong fields. scanTime is byte 0x44 in the record but parameter
    // 0x88 on the line; the two numbers are separate, though triopticCode39 has 0x0D for both.
    const Expected cases[] = {
        {scanTime, 0x44, 0x88},        {aimingPattern, 0x51, 0xF032}, {dataFormat, 0x4B, 0xEB},
        {suffix1, 0x41, 0x68},         {prefix, 0x42, 0x69},          {suffix2, 0x43, 0x6A},
        {triopticCode39, 0x0D, 0x0D},  {matrix2of5, 0x68, 0xF16A},
        {illuminationBrightness, 0x6F, 0xF19D},
    };
    for (const Expected& e : cases) {
        EXPECT_EQ(static_cast<std::uint8_t>(e.field), e.offset) << kFields[e.field].name;
        EXPECT_EQ(kFields[e.field].parameter, e.parameter) << kFields[e.field].name;
    }
}

class SettingsFilesTest : public ::testing::Test {
protected:
    // Runs `body` with a SettingsFiles of a program on the handheld, paths built.
    void withFiles(const std::function<void(SettingsFiles&)>& body) {
        runner.run([&](platform::System& system) {
            SettingsFiles files(system);
            files.buildPaths();
            body(files);
            return 0u;
        });
    }
    static std::u16string text(const char16_t* path) { return path; }

    ProgramRunner runner;
};

TEST_F(SettingsFilesTest, PathsComeFromTheProgramFilesFolder) {
    std::u16string lastUser, profile4;
    withFiles([&](SettingsFiles& files) {
        // Copied into a string because the SettingsFiles object is gone once the body returns.
        lastUser = files.path(SettingsFile::LastUser);
        profile4 = files.path(SettingsFile::Profile4);
    });
    EXPECT_EQ(lastUser, u"\\Program Files\\Codewick\\LastUser.cfg");
    EXPECT_EQ(profile4, u"\\Program Files\\Codewick\\Profile4.cfg");

    // With no folder reported by the system, the path falls back to \Program Files.
    runner.sim.handheld().setProgramFilesFolder(std::nullopt);
    std::u16string defaults;
    withFiles([&](SettingsFiles& files) { defaults = files.path(SettingsFile::Defaults); });
    EXPECT_EQ(defaults, u"\\Program Files\\Codewick\\defaults.cfg");
}

TEST_F(SettingsFilesTest, PathThatDoesNotFitIsRefusedNotCut) {
    // 64 characters with the terminator: this folder leaves room for "\Codewick\" but not for
    // the file names.
    const std::u16string folder = u"\\" + std::u16string(44, u'p');
    runner.sim.handheld().setProgramFilesFolder(folder);
    runner.handheldFiles().writeFile(folder + u"\\Codewick\\LastUser.c", recordBytes(1));
    bool read = true, written = true;
    std::u16string path = u"x";
    withFiles([&](SettingsFiles& files) {
        path = files.path(SettingsFile::LastUser);
        SettingsRecord record;
        read = files.readSettingsFile(files.path(SettingsFile::LastUser), record);
        written = files.writeSettingsFile(files.path(SettingsFile::LastUser), record);
    });
    EXPECT_EQ(path, u"");
    EXPECT_FALSE(read);
    EXPECT_FALSE(written);
}

TEST_F(SettingsFilesTest, ReadTakesExactly118BytesAndRefusesLess) {
    struct Case {
        std::size_t size;
        bool accepted;
    };
    const Case cases[] = {{118, true}, {117, false}, {200, true}, {0, false}};
    for (const Case& c : cases) {
        runner.handheldFiles().writeFile(u"\\Program Files\\Codewick\\Profile1.cfg",
                                         recordBytes(7, c.size));
        bool accepted = false;
        SettingsRecord record;
        // 0xEE lies outside the file's bytes, which run from 7 to 206 at most, so even one byte
        // copied to the front of the record would show.
        record.bytes.fill(0xEE);
        withFiles([&](SettingsFiles& files) {
            accepted = files.readSettingsFile(files.path(SettingsFile::Profile1), record);
        });
        EXPECT_EQ(accepted, c.accepted) << c.size;
        if (c.accepted) {
            // For the 200-byte file this compares with the first 118 bytes only; the rest is
            // ignored.
            const auto expected = recordBytes(7);
            EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), expected.begin()));
        } else {
            EXPECT_EQ(record.bytes[0], 0xEE) << "a refused file leaves the record as it was";
        }
    }
}

TEST_F(SettingsFilesTest, MissingFileIsRefused) {
    // Removed first so the result does not depend on what the handheld starts with.
    runner.handheldFiles().remove(u"\\Program Files\\Codewick\\Profile3.cfg");
    bool accepted = true;
    withFiles([&](SettingsFiles& files) {
        SettingsRecord record;
        accepted = files.readSettingsFile(files.path(SettingsFile::Profile3), record);
    });
    EXPECT_FALSE(accepted);
}

TEST_F(SettingsFilesTest, WriteGivesExactly118BytesThatReadBackTheSame) {
    runner.handheldFiles().createDirectory(u"\\Program Files\\Codewick");
    SettingsRecord record;
    const auto bytes = recordBytes(3);
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    record[scanButton] = 7;  // out of range values are kept as they are
    SettingsRecord back;
    bool written = false, read = false;
    withFiles([&](SettingsFiles& files) {
        written = files.writeSettingsFile(files.path(SettingsFile::Profile2), record);
        read = files.readSettingsFile(files.path(SettingsFile::Profile2), back);
    });
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_EQ(back.bytes, record.bytes);
    auto stored = runner.handheldFiles().readFile(u"\\Program Files\\Codewick\\Profile2.cfg");
    ASSERT_TRUE(stored.has_value());
    // Reading back cannot prove this, since a longer file is accepted as well.
    EXPECT_EQ(stored->size(), kSettingsRecordSize);
    // No temporary file is left behind.
    EXPECT_FALSE(runner.handheldFiles().exists(u"\\Program Files\\Codewick\\Profile2.tmp"));
}

TEST_F(SettingsFilesTest, RewriteCutByAPowerFailureLeavesAWholeRecord) {
    // The records run from 10 to 127 and from 90 to 207, so they differ by 80 at every byte and a
    // mixture equals neither.
    const auto oldBytes = recordBytes(10);
    const auto newBytes = recordBytes(90);
    // Passes 0 to 117 cut before the new record is complete, so the old file must still be there.
    // At 118 all its bytes are written and either record is right, depending on whether the
    // replacement still took place.
    for (std::uint64_t cut = 0; cut <= kSettingsRecordSize; ++cut) {
        runner.handheldFiles().faults().restorePower();
        runner.handheldFiles().writeFile(u"\\Program Files\\Codewick\\LastUser.cfg", oldBytes);
        SettingsRecord record;
        std::copy(newBytes.begin(), newBytes.end(), record.bytes.begin());
        withFiles([&](SettingsFiles& files) {
            // Cut inside the program, so even a cut at once meets the rewrite and not the
            // program's own start.
            runner.handheldFiles().faults().cutPowerAfter(cut);
            files.writeSettingsFile(files.path(SettingsFile::LastUser), record);
        });
        // Power returns before the check, and a second program does the reading, as after a
        // restart.
        runner.handheldFiles().faults().restorePower();
        SettingsRecord after;
        bool read = false;
        withFiles([&](SettingsFiles& files) {
            read = files.readSettingsFile(files.path(SettingsFile::LastUser), after);
        });
        ASSERT_TRUE(read) << "cut after " << cut << " bytes";
        const bool isOld = std::equal(after.bytes.begin(), after.bytes.end(), oldBytes.begin());
        const bool isNew = std::equal(after.bytes.begin(), after.bytes.end(), newBytes.begin());
        EXPECT_TRUE(isOld || isNew) << "cut after " << cut << " bytes";
        if (cut < kSettingsRecordSize) {
            EXPECT_TRUE(isOld) << "cut after " << cut << " bytes";
        }
    }
}

}  // namespace
}  // namespace codewick::settings
