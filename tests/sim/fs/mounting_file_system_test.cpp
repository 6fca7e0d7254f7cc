// A file system mounted as a top-level folder of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/memory_file_system.h"
#include "sim/fs/mounting_file_system.h"
#include "tests/sim/fs/fs_test_support.h"

namespace sim::fs {
namespace {

// `view` joins two memory file systems: `base` supplies the root and `card` appears in it as a
// folder. The tests act through `view` and then look into the two directly to see where a call
// ended up.
class MountingFileSystemTest : public ::testing::Test {
protected:
    MountingFileSystemTest() { view.mount(u"Storage Card", card, false); }

    // Returns only the error; the new handle closes on return, so it cannot get in the way of
    // later calls.
    std::uint32_t create(std::u16string_view path) {
        std::unique_ptr<OpenFile> file;
        return view.open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file, nullptr);
    }

    MemoryFileSystem base;
    MemoryFileSystem card;
    // Declared last because it is built on `base`, and so it is also destroyed before the two it
    // uses.
    MountingFileSystem view{base};
};

TEST_F(MountingFileSystemTest, PathsUnderTheMountGoToItsFileSystem) {
    // The mount's name is matched ignoring case and taken off, so `card` sees only "\a.bin".
    EXPECT_EQ(create(u"\\storage card\\a.bin"), platform::kErrorSuccess);
    EXPECT_EQ(create(u"\\Temp.bin"), platform::kErrorSuccess);
    EXPECT_TRUE(card.exists(u"\\a.bin"));
    EXPECT_TRUE(base.exists(u"\\Temp.bin"));
    EXPECT_FALSE(base.exists(u"\\Storage Card\\a.bin"));
    // The answer has the spelling given to `mount`, and the path may lack its leading backslash. A
    // path outside every mount gives an empty name.
    EXPECT_EQ(view.mountOf(u"Storage Card\\a.bin"), u"Storage Card");
    EXPECT_EQ(view.mountOf(u"\\Temp.bin"), u"");
}

TEST_F(MountingFileSystemTest, TheMountsFolderIsAFolderOfTheRoot) {
    std::unique_ptr<OpenFile> file;
    EXPECT_EQ(view.open(u"\\Storage Card", platform::kGenericRead, 0, platform::kOpenExisting,
                        &file, nullptr),
              platform::kErrorAccessDenied);
    EXPECT_EQ(view.createDirectory(u"\\Storage Card"), platform::kErrorAlreadyExists);
    EXPECT_EQ(view.removeDirectory(u"\\Storage Card"), platform::kErrorAccessDenied);
    EXPECT_EQ(test_support::attributesOf(view, u"\\Storage Card"),
              platform::kFileAttributeDirectory);
    base.writeFile(u"\\Windows\\x.txt", std::string_view("x"));
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(view.list(u"\\", &entries), platform::kErrorSuccess);
    std::vector<std::u16string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
    }
    // The mount's folder is listed among those of `base`, in name order, although `base` has no
    // such folder.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Storage Card", u"Windows"}));
}

TEST_F(MountingFileSystemTest, ReadOnlyMountAndUnmount) {
    card.writeFile(u"\\kept.txt", std::string_view("k"));
    // Mounting under a name already in use takes the place of the earlier mount, here to make it
    // read-only.
    view.mount(u"Storage Card", card, true);
    EXPECT_EQ(create(u"\\Storage Card\\b.bin"), platform::kErrorWriteProtect);
    EXPECT_EQ(view.remove(u"\\Storage Card\\kept.txt"), platform::kErrorWriteProtect);
    EXPECT_EQ(view.replace(u"\\Storage Card\\kept.txt", u"\\Storage Card\\other.txt"),
              platform::kErrorWriteProtect);
    // The source is on a read-only mount here too, but crossing from one file system to another is
    // reported first.
    EXPECT_EQ(view.replace(u"\\Storage Card\\kept.txt", u"\\kept.txt"),
              platform::kErrorNotSameDevice);
    view.unmount(u"STORAGE CARD");
    // With the mount gone the path falls to `base`, which has no "Storage Card" folder.
    EXPECT_EQ(create(u"\\Storage Card\\b.bin"), platform::kErrorPathNotFound);
    EXPECT_EQ(test_support::attributesOf(view, u"\\Storage Card"),
              platform::kInvalidFileAttributes);
}

}  // namespace
}  // namespace sim::fs
