// Staging paths: where each file comes from on the PC and goes to on the handheld.
#include <gtest/gtest.h>

#include <string>

#include "desktop/staging_files.h"
#include "desktop/staging_path.h"

namespace desktop {
namespace {

TEST(StagingPathTest, EachFileGoesToTheRootOrTheCardFolder) {
    struct Case {
        const StagingFile& file;
        const char16_t* devicePath;
    };
    // The first two files go to the root although a card folder is passed for every case.
    const Case cases[] = {
        {kInfoQueryFile, u"\\TalvikInfoQuery.exe"},
        {kLockFile, u"\\TalvikLock.exe"},
        {kFirmwareFile, u"\\Storage Card\\pic.HEX"},
        {kCabinetFile, u"\\Storage Card\\QXCab.cab"},
        {kInstructionFile, u"\\Storage Card\\QXUpdate.txt"},
        {kOsImageFile, u"\\Storage Card\\NFCNAND.bin"},
    };
    for (const Case& c : cases) {
        PathBuffer path;
        ASSERT_TRUE(buildDevicePath(path, u"Storage Card", c.file));
        EXPECT_EQ(std::u16string(path), c.devicePath);
    }
    PathBuffer pcPath;
    // The folder brings its own trailing backslash; buildPcPath joins the two parts as they are.
    // The cabinet has another name on each side: Codewick.CAB here, QXCab.cab on the card.
    ASSERT_TRUE(buildPcPath(pcPath, u"\\Program Files\\Talvik\\", kCabinetFile));
    EXPECT_EQ(std::u16string(pcPath), u"\\Program Files\\Talvik\\Codewick.CAB");
}

TEST(StagingPathTest, PathThatDoesNotFitIsRefusedNotCut) {
    // 259 characters fit with the terminator; one more does not.
    const std::u16string name = u"\\NFCNAND.bin";
    // `name` has 12 characters with its backslash, so this folder has 259 - 12 - 1 = 246; the 1 is
    // the backslash in front of the folder.
    const std::u16string fits(259 - name.size() - 1, u'x');
    PathBuffer path;
    ASSERT_TRUE(buildDevicePath(path, fits.c_str(), kOsImageFile));
    EXPECT_EQ(std::u16string(path).size(), 259u);

    const std::u16string tooLong = fits + u"x";
    EXPECT_FALSE(buildDevicePath(path, tooLong.c_str(), kOsImageFile));
    // The buffer still held the path built above, so this shows that a refusal empties it.
    EXPECT_EQ(path[0], 0);
    // 249 characters of folder and 11 of name make 260, one too many.
    const std::u16string longFolder(260 - 11, u'x');  // 11 characters of "NFCNAND.bin"
    EXPECT_FALSE(buildPcPath(path, longFolder.c_str(), kOsImageFile));
    EXPECT_EQ(path[0], 0);
}

}  // namespace
}  // namespace desktop
