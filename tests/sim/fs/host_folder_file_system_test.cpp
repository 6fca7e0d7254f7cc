/*
 * Tests a file system that serves platform paths from a real host folder, by acting on one side
 * and looking at the other. Some tests plant host files, links or a pipe and then ask the
 * interface about them; others change things through the interface and read the result back with
 * std::filesystem. The fixture gives each test a root with a folder beside it, so that an escape
 * from the root shows as a change in that neighbour. The last test builds its own object because
 * it needs a root that does not exist yet.
 */
#include "sim/fs/host_folder_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/text/utf.h"
#include "platform/files.h"
#include "platform/results.h"
#include "tests/sim/fs/fs_test_support.h"

namespace sim::fs {
namespace {

using namespace platform;
namespace stdfs = std::filesystem;
using test_support::attributesOf;
using test_support::fileText;
using test_support::kReadWrite;
using test_support::putFile;

// The temporary stream closes at the end of the statement, so the bytes are on the host before the
// next line runs. Existing content is replaced.
void writeHostFile(const stdfs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, because the stream's iterators then meet
// at once.
std::string readHostFile(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at one level only. The set hides the order of the directory iterator, which the standard
// leaves open.
std::set<std::string> hostNames(const stdfs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::u16string wide(const std::string& text) {
    return host::text::utf16(text);
}

// A root folder beside an "outside" folder the root must never reach.
class HostFolderFileSystemTest : public ::testing::Test {
protected:
    // An empty temporary path would turn `root_` into the relative path "root" and let the test
    // write into the working directory, hence the check before anything is created. `fs_` is
    // already constructed at this point, before its root exists on the host.
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        stdfs::create_directories(root_ / "sub");
        stdfs::create_directories(outside_);
        writeHostFile(root_ / "inside.txt", "inside");
        writeHostFile(outside_ / "secret.txt", "secret");
    }

    // Every path under the temporary folder that is not under the root, with file contents.
    std::set<std::string> outsideState() const {
        // The walk does not follow directory links, which is the iterator's default. A file is
        // recorded as "path=content" and a folder as its path, so a new, missing or altered file
        // each makes two snapshots differ.
        std::set<std::string> state;
        for (const auto& entry : stdfs::recursive_directory_iterator(temp_.path())) {
            const std::string path = entry.path().string();
            if (path.starts_with(root_.string())) {
                continue;
            }
            state.insert(entry.is_regular_file() ? path + "=" + readHostFile(entry.path()) : path);
        }
        return state;
    }

    // The order of these members matters: both folders are built from `temp_`, and `fs_` is built
    // from `root_`.
    talvik::testing::TempFolder temp_{"fs"};
    stdfs::path root_ = temp_.path() / "root";
    stdfs::path outside_ = temp_.path() / "outside";
    HostFolderFileSystem fs_{root_};
};

TEST_F(HostFolderFileSystemTest, NoPathReachesOutsideTheRoot) {
    stdfs::create_directory_symlink(outside_, root_ / "link");
    stdfs::create_symlink(outside_ / "secret.txt", root_ / "filelink");
    stdfs::create_directory_symlink("../outside", root_ / "sub" / "up");
    // Taken after the links are made and before the first call. The links lie under the root, so
    // they are not part of it.
    const std::set<std::string> before = outsideState();

    struct Case {
        std::u16string path;
        std::uint32_t error;  // of every open
    };
    // Climbing with ".." is refused as a bad path, with forward slashes as well as backslashes. A
    // link on the way is refused whatever case it is spelled in, even when the last name is new.
    // Drive and "\\?\" forms are invalid names, while an absolute host path is looked up under the
    // root, where its folders are missing.
    const Case cases[] = {
        {u"..\\..\\etc\\passwd", kErrorBadPathname},
        {u"\\..\\x", kErrorBadPathname},
        {u"a/../../x", kErrorBadPathname},
        {u"\\sub\\..\\..\\outside\\secret.txt", kErrorBadPathname},
        {u"\\link\\secret.txt", kErrorAccessDenied},
        {u"\\LINK\\new.txt", kErrorAccessDenied},
        {u"\\filelink", kErrorAccessDenied},
        {u"\\sub\\up\\secret.txt", kErrorAccessDenied},
        {wide((outside_ / "secret.txt").string()), kErrorPathNotFound},
        {u"C:\\Windows\\win.ini", kErrorInvalidName},
        {u"\\\\?\\C:\\x", kErrorInvalidName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host::text::utf8(c.path));
        // One disposition needs an existing file and the other two may create one, so a refusal
        // must not depend on whether the file is there.
        for (const std::uint32_t disposition : {kOpenExisting, kCreateAlways, kOpenAlways}) {
            std::unique_ptr<OpenFile> file;
            EXPECT_EQ(fs_.open(c.path, kReadWrite, 0, disposition, &file, nullptr), c.error)
                << "disposition " << disposition;
        }
        // Starts at zero so that the check below proves the failing call itself stored the invalid
        // value.
        std::uint32_t attributes = 0;
        EXPECT_NE(fs_.attributes(c.path, &attributes), kErrorSuccess);
        EXPECT_EQ(attributes, kInvalidFileAttributes);
        EXPECT_NE(fs_.remove(c.path), kErrorSuccess);
        EXPECT_NE(fs_.createDirectory(c.path), kErrorSuccess);
        EXPECT_NE(fs_.removeDirectory(c.path), kErrorSuccess);
        // The path is tried as source and then as target. "\inside.txt" must survive every round,
        // since the next one uses it again.
        EXPECT_NE(fs_.replace(c.path, u"\\moved.txt"), kErrorSuccess);
        EXPECT_NE(fs_.replace(u"\\inside.txt", c.path), kErrorSuccess);
        std::vector<DirectoryEntry> entries;
        EXPECT_NE(fs_.list(c.path, &entries), kErrorSuccess);
    }
    std::vector<DirectoryEntry> entries;
    // Here the link is the last name in the path, not a folder on the way. Removing or replacing
    // it is refused too, although that would touch only the root.
    EXPECT_EQ(fs_.list(u"\\link", &entries), kErrorAccessDenied);
    EXPECT_EQ(fs_.removeDirectory(u"\\link"), kErrorAccessDenied);
    EXPECT_EQ(fs_.remove(u"\\filelink"), kErrorAccessDenied);
    EXPECT_EQ(fs_.replace(u"\\inside.txt", u"\\filelink"), kErrorAccessDenied);
    EXPECT_EQ(fs_.replace(u"\\filelink", u"\\inside.txt"), kErrorAccessDenied);
    EXPECT_EQ(readHostFile(root_ / "inside.txt"), "inside");
    EXPECT_FALSE(stdfs::exists(root_ / "moved.txt"));
    EXPECT_TRUE(stdfs::is_symlink(root_ / "link"));
    EXPECT_TRUE(stdfs::is_symlink(root_ / "filelink"));
    EXPECT_EQ(outsideState(), before);
}

TEST_F(HostFolderFileSystemTest, AbsoluteHostPathsAreFoldersUnderTheRoot) {
    const stdfs::path target = outside_ / "new.txt";
    const std::u16string platformPath = wide(target.string());
    std::u16string folder;
    // Creates the parents first: for a target in /tmp/x/outside the calls are "\tmp", "\tmp\x" and
    // "\tmp\x\outside". `relative_path` drops the leading slash, which would otherwise come up as
    // a part of its own.
    for (const auto& part : target.parent_path().relative_path()) {
        folder += u"\\" + wide(part.string());
        ASSERT_EQ(fs_.createDirectory(folder), kErrorSuccess);
    }
    // This path still has the host's forward slashes, while the folders were made with
    // backslashes; both name the same place.
    ASSERT_EQ(putFile(fs_, platformPath, "kept inside"), kErrorSuccess);
    EXPECT_FALSE(stdfs::exists(target));
    // `relative_path` is needed here because joining an absolute path with `/` would discard
    // `root_`.
    EXPECT_EQ(readHostFile(root_ / target.relative_path()), "kept inside");
}

TEST_F(HostFolderFileSystemTest, LinksPipesAndStrangeNamesAreLeftOutOfListings) {
    stdfs::create_directory_symlink(outside_, root_ / "link");
    stdfs::create_symlink(root_ / "inside.txt", root_ / "alias.txt");  // even one inside
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    writeHostFile(root_ / "bad\xFFname", "x");  // not UTF-8
    writeHostFile(root_ / "back\\slash", "x");  // no platform path can name it

    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(fs_.list(u"\\", &entries), kErrorSuccess);
    std::vector<std::u16string> names;
    for (const DirectoryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    // Compared as a vector, so the order of the listing is checked along with the names.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"inside.txt", u"sub"}));

    // Refused without opening it: opening a pipe would wait for a writer.
    std::unique_ptr<OpenFile> file;
    EXPECT_EQ(fs_.open(u"\\pipe", kGenericRead, 0, kOpenExisting, &file, nullptr),
              kErrorAccessDenied);
    // The link's target lies inside the root and is an ordinary file, so the refusal depends on
    // its being a link, not on where it leads.
    EXPECT_EQ(fs_.open(u"\\alias.txt", kGenericRead, 0, kOpenExisting, &file, nullptr),
              kErrorAccessDenied);
}

TEST_F(HostFolderFileSystemTest, NamesResolveAgainstTheHostIgnoringCase) {
    writeHostFile(root_ / "Data.TXT", "host");
    EXPECT_EQ(fileText(fs_, u"\\data.txt"), "host");

    // An existing file keeps its host spelling when rewritten, while a new file or folder takes
    // the spelling of the call that made it.
    ASSERT_EQ(putFile(fs_, u"\\DATA.txt", "replaced"), kErrorSuccess);
    ASSERT_EQ(putFile(fs_, u"\\NewFile.Txt", "new"), kErrorSuccess);
    ASSERT_EQ(fs_.createDirectory(u"\\Folder"), kErrorSuccess);
    // `kCreateNew` fails on an existing file, so success here and below shows the file was new
    // while its parent was found in another case.
    ASSERT_EQ(putFile(fs_, u"\\FOLDER\\Inner.cfg", "in", kCreateNew), kErrorSuccess);
    ASSERT_EQ(putFile(fs_, u"\\SUB\\x.bin", "x", kCreateNew), kErrorSuccess);

    // A second "DATA.txt" or "FOLDER" beside the first spelling would show up here.
    EXPECT_EQ(hostNames(root_),
              (std::set<std::string>{"Data.TXT", "Folder", "NewFile.Txt", "inside.txt", "sub"}));
    EXPECT_EQ(readHostFile(root_ / "Data.TXT"), "replaced");
    EXPECT_EQ(readHostFile(root_ / "Folder" / "Inner.cfg"), "in");
    EXPECT_EQ(readHostFile(root_ / "sub" / "x.bin"), "x");
}

// Needs a host that tells case apart, since the two names must be two files.
TEST_F(HostFolderFileSystemTest, ExactSpellingWinsAmongHostSpellings) {
    writeHostFile(root_ / "a.txt", "lower");
    writeHostFile(root_ / "A.TXT", "upper");
    EXPECT_EQ(fileText(fs_, u"\\a.txt"), "lower");
    EXPECT_EQ(fileText(fs_, u"\\A.TXT"), "upper");
    // "a.Txt" matches neither name exactly. "A.TXT" is the lower of the two because 'A' (65) sorts
    // before 'a' (97).
    EXPECT_EQ(fileText(fs_, u"\\a.Txt"), "upper") << "otherwise the lowest host name";

    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(fs_.list(u"\\", &entries), kErrorSuccess);
    // The two spellings, "inside.txt" and "sub": names that differ only in case are both listed.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, u"A.TXT");
    EXPECT_EQ(entries[1].name, u"a.txt");
}

TEST_F(HostFolderFileSystemTest, HostWritePermissionIsTheReadOnlyAttribute) {
    ASSERT_EQ(fs_.setReadOnly(u"\\INSIDE.TXT", true), kErrorSuccess);
    EXPECT_EQ(stdfs::status(root_ / "inside.txt").permissions() & stdfs::perms::owner_write,
              stdfs::perms::none);
    EXPECT_EQ(attributesOf(fs_, u"\\inside.txt"), kFileAttributeReadOnly);
    std::unique_ptr<OpenFile> file;
    EXPECT_EQ(fs_.open(u"\\inside.txt", kGenericWrite, 0, kOpenExisting, &file, nullptr),
              kErrorAccessDenied);
    // Asks only to read, but `kCreateAlways` would empty the file, so the attribute forbids it.
    EXPECT_EQ(fs_.open(u"\\inside.txt", kGenericRead, 0, kCreateAlways, &file, nullptr),
              kErrorAccessDenied);
    EXPECT_EQ(fs_.remove(u"\\inside.txt"), kErrorAccessDenied);
    EXPECT_EQ(fileText(fs_, u"\\inside.txt"), "inside");

    ASSERT_EQ(fs_.setReadOnly(u"\\inside.txt", false), kErrorSuccess);
    EXPECT_EQ(attributesOf(fs_, u"\\inside.txt"), kFileAttributeNormal);
    EXPECT_EQ(putFile(fs_, u"\\inside.txt", "changed", kOpenExisting), kErrorSuccess);
    // The attribute can be set on files only; a folder is reported as a file not found.
    EXPECT_EQ(fs_.setReadOnly(u"\\sub", true), kErrorFileNotFound);
}

TEST_F(HostFolderFileSystemTest, TruncatingOpenThatOnlyReadsEmptiesTheHostFile) {
    std::unique_ptr<OpenFile> file;
    bool existed = false;
    // The handle may not write, yet the disposition still empties the file. The host file is read
    // while the handle is open, so the truncation must happen in the open itself, not on closing.
    ASSERT_EQ(fs_.open(u"\\inside.txt", kGenericRead, 0, kCreateAlways, &file, &existed),
              kErrorSuccess);
    EXPECT_TRUE(existed);
    EXPECT_EQ(file->size(), 0u);
    EXPECT_EQ(readHostFile(root_ / "inside.txt"), "");
}

TEST_F(HostFolderFileSystemTest, ReplaceTakesTheGivenSpellingOnTheHost) {
    writeHostFile(root_ / "sub" / "Settings.CFG", "old");
    writeHostFile(root_ / "sub" / "settings.tmp", "new");
    // Both paths are found ignoring case, but the result is named as the call spells it, unlike a
    // rewrite through open. On a host that tells case apart, "Settings.CFG" has to go as well, or
    // two files would remain.
    ASSERT_EQ(fs_.replace(u"\\SUB\\Settings.tmp", u"\\Sub\\settings.cfg"), kErrorSuccess);
    EXPECT_EQ(hostNames(root_ / "sub"), std::set<std::string>{"settings.cfg"});
    EXPECT_EQ(readHostFile(root_ / "sub" / "settings.cfg"), "new");
}

TEST_F(HostFolderFileSystemTest, ReplaceBetweenTwoHostLinksOfOneFileDropsTheSource) {
    // A host rename between two links of one file does nothing and still succeeds.
    stdfs::create_hard_link(root_ / "inside.txt", root_ / "sub" / "same.txt");
    ASSERT_EQ(fs_.replace(u"\\sub\\same.txt", u"\\inside.txt"), kErrorSuccess);
    // Only the missing name can show that the source was dropped, because both names led to the
    // same bytes.
    EXPECT_FALSE(stdfs::exists(root_ / "sub" / "same.txt"));
    EXPECT_EQ(readHostFile(root_ / "inside.txt"), "inside");
}

TEST(HostFolderFileSystemRootTest, MissingRootFailsUntilItExists) {
    talvik::testing::TempFolder temp{"fs"};
    const stdfs::path root = temp.path() / "later";
    HostFolderFileSystem fs(root);
    std::unique_ptr<OpenFile> file;
    std::vector<DirectoryEntry> entries;
    // Even a creating open must not make the root itself; the check on `root` below confirms it.
    EXPECT_EQ(fs.open(u"\\f.txt", kReadWrite, 0, kCreateAlways, &file, nullptr),
              kErrorPathNotFound);
    EXPECT_EQ(fs.list(u"\\", &entries), kErrorPathNotFound);
    std::uint32_t attributes = 0;
    EXPECT_EQ(fs.attributes(u"\\", &attributes), kErrorPathNotFound);
    EXPECT_EQ(attributes, kInvalidFileAttributes);
    EXPECT_FALSE(stdfs::exists(root));

    // The same object works as soon as the folder appears, so a missing root must not be
    // remembered from construction or from an earlier failure.
    stdfs::create_directory(root);
    EXPECT_EQ(putFile(fs, u"\\f.txt", "now"), kErrorSuccess);
    EXPECT_EQ(readHostFile(root / "f.txt"), "now");
}

}  // namespace
}  // namespace sim::fs
