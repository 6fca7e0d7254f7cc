// The backend's files, registry, storage and devices on a desktop: handheld paths, the devices a
// desktop lacks, replacing a file in one step, the registry's rules, the volumes as stores.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstring>
#include <string>

#include "platform/device_io.h"
#include "platform/storage.h"
#include "tests/win32/backend/test_system.h"
#include "win32/backend/desktop_path.h"

namespace win32 {
namespace {

// The tests and helpers here all go through the one system that testSystem() hands out; the
// reference owns nothing.
platform::System& sys() {
    return testing::testSystem();
}

// On Windows wchar_t and char16_t are both 16 bits wide, so the units can be read in place. The
// text must be non-null and end with a zero, which is where the copy stops.
std::u16string text(const wchar_t* w) {
    return std::u16string(reinterpret_cast<const char16_t*>(w));
}

TEST(DesktopPathTest, HandheldPathsAsTheDesktopTakesThem) {
    struct Case {
        const char16_t* path;
        DesktopPath::Kind kind;
        const char16_t* desktop;
    };
    // A path without a leading backslash is taken from the root, so "SD Card" becomes "\SD Card",
    // while drive and share paths pass unchanged. A serial port loses its colon and gains the
    // device prefix, with its letters raised: "com1:" becomes "\\.\COM1". Other device names of
    // that pattern are classed as missing.
    const Case cases[] = {
        {u"\\Program Files\\Codewick\\LastUser.cfg", DesktopPath::Kind::File,
         u"\\Program Files\\Codewick\\LastUser.cfg"},
        {u"SD Card", DesktopPath::Kind::File, u"\\SD Card"},
        {u"E:\\", DesktopPath::Kind::File, u"E:\\"},
        {u"\\\\server\\share\\x", DesktopPath::Kind::File, u"\\\\server\\share\\x"},
        {u"COM3:", DesktopPath::Kind::SerialPort, u"\\\\.\\COM3"},
        {u"com1:", DesktopPath::Kind::SerialPort, u"\\\\.\\COM1"},
        {u"PWB1:", DesktopPath::Kind::MissingDevice, u""},
        {u"DSK1:", DesktopPath::Kind::MissingDevice, u""},
    };
    for (const Case& c : cases) {
        const DesktopPath path(c.path);
        // The failure message narrows each unit to a char, which is enough for the ASCII paths of
        // the table.
        EXPECT_EQ(path.kind(), c.kind)
            << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
        // For a missing device only the kind is checked; the empty desktop text in those rows is a
        // filler that is not compared.
        if (c.kind != DesktopPath::Kind::MissingDevice) {
            EXPECT_EQ(text(path.get()), c.desktop);
        }
    }
    EXPECT_EQ(DesktopPath(nullptr).kind(), DesktopPath::Kind::Null);
    // The temporary string lives until the end of the whole expression, so the pointer is good
    // while the path is built and its kind is read.
    EXPECT_EQ(DesktopPath(std::u16string(2000, u'a').c_str()).kind(), DesktopPath::Kind::TooLong);
}

// A fresh folder under the desktop's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        wchar_t name[MAX_PATH];
        // Given zero as its number, GetTempFileNameW picks an unused name and also creates an
        // empty file under it. That file has to be deleted before a directory can take the name.
        GetTempFileNameW(base, L"tlv", 0, name);
        DeleteFileW(name);
        CreateDirectoryW(name, nullptr);
        path_ = text(name);
    }
    ~TemporaryFolder() {
        const std::wstring w(path_.begin(), path_.end());
        SHFILEOPSTRUCTW op{};
        // SHFileOperationW takes a list of names closed by an additional zero. c_str() supplies
        // one zero and this appended one the other; without it the call would read on past the
        // string.
        std::wstring from = w + L'\0';
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        // Suppresses every prompt and progress window, which would otherwise hold up an unattended
        // run.
        op.fFlags = FOF_NO_UI;
        SHFileOperationW(&op);
    }
    std::u16string operator/(const char16_t* name) const { return path_ + u"\\" + name; }

private:
    std::u16string path_;
};

// Creates or empties the file and writes the text up to its first zero, without that zero. The
// file is opened without sharing, so the handle is closed before returning, whether or not the
// write succeeded; left open, it would block the reads and renames that follow.
bool writeWhole(const std::u16string& path, const char* bytes) {
    platform::Files& files = sys().files();
    const platform::Handle file =
        files.createFile(path.c_str(), platform::kGenericWrite, 0, platform::kCreateAlways,
                         platform::kFileAttributeNormal);
    if (!file.valid()) {
        return false;
    }
    std::uint32_t written = 0;
    const bool ok =
        files.writeFile(file, bytes, static_cast<std::uint32_t>(std::strlen(bytes)), &written);
    sys().kernel().closeHandle(file);
    return ok;
}

// Returns at most 63 bytes, enough for the short texts written here. A file that can't be opened
// gives "<missing>", which no test writes as content, so absence and an empty file stay distinct.
std::string readWhole(const std::u16string& path) {
    platform::Files& files = sys().files();
    const platform::Handle file =
        files.createFile(path.c_str(), platform::kGenericRead, platform::kFileShareRead,
                         platform::kOpenExisting, platform::kFileAttributeNormal);
    if (!file.valid()) {
        return "<missing>";
    }
    char buffer[64] = {};
    std::uint32_t read = 0;
    files.readFile(file, buffer, sizeof buffer - 1, &read);
    sys().kernel().closeHandle(file);
    return std::string(buffer, read);
}

TEST(FilesTest, AFileIsReplacedInOneStepAndOnlyByAFile) {
    TemporaryFolder folder;
    platform::Files& files = sys().files();
    ASSERT_TRUE(writeWhole(folder / u"LastUser.cfg", "old"));
    ASSERT_TRUE(writeWhole(folder / u"LastUser.new", "new"));
    // The destination comes first and the source second: LastUser.new moves onto LastUser.cfg,
    // whose old content goes, and the source name ceases to exist.
    ASSERT_TRUE(files.deleteAndRenameFile((folder / u"LastUser.cfg").c_str(),
                                          (folder / u"LastUser.new").c_str()));
    EXPECT_EQ(readWhole(folder / u"LastUser.cfg"), "new");
    EXPECT_EQ(readWhole(folder / u"LastUser.new"), "<missing>");
    // A missing source changes nothing; a folder is neither source nor destination.
    EXPECT_FALSE(
        files.deleteAndRenameFile((folder / u"LastUser.cfg").c_str(), (folder / u"none").c_str()));
    EXPECT_EQ(readWhole(folder / u"LastUser.cfg"), "new");
    ASSERT_TRUE(files.createDirectory((folder / u"sub").c_str()));
    // Here the folder stands as the destination and the file as the source, so both must still be
    // there afterwards: the file with its content, the folder with its directory attribute.
    EXPECT_FALSE(
        files.deleteAndRenameFile((folder / u"sub").c_str(), (folder / u"LastUser.cfg").c_str()));
    EXPECT_EQ(readWhole(folder / u"LastUser.cfg"), "new");
    EXPECT_EQ(
        files.getFileAttributes((folder / u"sub").c_str()) & platform::kFileAttributeDirectory,
        platform::kFileAttributeDirectory);
}

TEST(FilesTest, DevicesADesktopLacksDoNotOpen) {
    platform::Files& files = sys().files();
    const platform::Handle pwb = files.createFile(
        platform::kPwbDeviceName, platform::kGenericRead | platform::kGenericWrite,
        platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
    EXPECT_FALSE(pwb.valid());
    // The last error is read straight after the call it belongs to, since any later call may
    // replace it.
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorFileNotFound);
    // No I/O control of the handheld's platform answers on a desktop.
    std::uint8_t info[platform::kBootLoaderInfoSize];
    EXPECT_FALSE(sys().deviceIo().kernelIoControl(platform::kIoctlBootLoaderInfo, nullptr, 0, info,
                                                  sizeof info, nullptr));
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorNotSupported);
    EXPECT_EQ(sys().physicalMemory().mapPhysical(0x804210EC, 4,
                                                 platform::kPageReadWrite | platform::kPageNoCache),
              nullptr);
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorInvalidParameter);
}

TEST(FilesTest, TheProgramFilesFolderHasNoTrailingBackslash) {
    char16_t folder[260];
    ASSERT_TRUE(sys().files().getProgramFilesFolder(folder, 260));
    const std::u16string text16(folder);
    // Stops the test on an empty path, because back() on an empty string is undefined.
    ASSERT_FALSE(text16.empty());
    EXPECT_NE(text16.back(), u'\\');
    // Three units hold two characters and the terminator, too few for the path, and the call must
    // fail rather than hand back a shortened one.
    char16_t tiny[3];
    EXPECT_FALSE(sys().files().getProgramFilesFolder(tiny, 3));
}

TEST(RegistryTest, KeysAndValuesFollowTheRegistrysRules) {
    platform::Registry& registry = sys().registry();
    platform::RegKey key;
    std::uint32_t disposition = 0;
    // One call creates both levels, TalvikBackendTest and Deep below it. The test relies on the
    // deletion further down: a key left over from an interrupted run would be opened instead of
    // created and the disposition would differ.
    ASSERT_EQ(registry.createKey(platform::kHKeyCurrentUser, u"Software\\TalvikBackendTest\\Deep",
                                 &key, &disposition),
              platform::kErrorSuccess);
    EXPECT_EQ(disposition, platform::kRegCreatedNewKey);
    const std::uint32_t value = 0x01020304;
    ASSERT_EQ(registry.setValue(key, u"Number", platform::kRegDword,
                                reinterpret_cast<const std::uint8_t*>(&value), 4),
              platform::kErrorSuccess);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // With no buffer the call reports only type and size. The value was set as "Number" and is
    // asked for as "number", so names match without regard to case.
    EXPECT_EQ(registry.queryValue(key, u"number", &type, nullptr, &size), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::kRegDword);
    EXPECT_EQ(size, 4u);
    std::uint8_t small[2];
    size = sizeof small;
    // Two bytes can't hold the four-byte number, so the call reports more data and raises size
    // from 2 to the 4 that are needed.
    EXPECT_EQ(registry.queryValue(key, u"Number", &type, small, &size), platform::kErrorMoreData);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(registry.closeKey(key), platform::kErrorSuccess);
    // A key goes with everything below it.
    EXPECT_EQ(registry.deleteKey(platform::kHKeyCurrentUser, u"Software\\TalvikBackendTest"),
              platform::kErrorSuccess);
    // Only the parent was named in the deletion, so failing to find Deep shows that the subkey
    // went with it.
    EXPECT_EQ(
        registry.openKey(platform::kHKeyCurrentUser, u"Software\\TalvikBackendTest\\Deep", &key),
        platform::kErrorFileNotFound);
}

TEST(StorageTest, TheStoresAreTheDesktopsVolumes) {
    platform::Storage& storage = sys().storage();
    platform::StoreInfo store;
    // The caller states the record's size before each call. A wrong size is refused as a bad
    // parameter even though the path is right.
    store.size = 100;
    EXPECT_FALSE(storage.findFirstStore(platform::kStoreManagerPath, &store).valid());
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorInvalidParameter);
    store.size = platform::kStoreInfoSize;
    EXPECT_FALSE(storage.findFirstStore(u"\\Elsewhere", &store).valid());
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorPathNotFound);
    const platform::Handle search = storage.findFirstStore(u"\\storemgr", &store);
    ASSERT_TRUE(search.valid());
    int stores = 0;
    do {
        ++stores;
        EXPECT_EQ(store.storeName[platform::kStoreNameSize - 1], u'\0');
        EXPECT_GT(store.bytesPerSector, 0u);
        // Clearing the record keeps values of the previous store from passing the checks for the
        // next one. The size must then be set again, or the next call would be refused.
        store = platform::StoreInfo{};
        store.size = platform::kStoreInfoSize;
    } while (storage.findNextStore(search, &store));
    // The loop ends on any failure, so this tells a search that ran out of stores from one that
    // broke off.
    EXPECT_EQ(sys().kernel().getLastError(), platform::kErrorNoMoreFiles);
    EXPECT_TRUE(storage.findCloseStore(search));
    EXPECT_GE(stores, 1);
    std::uint64_t total = 0;
    // The caller may pass null for the figures it doesn't want; only the total is asked for here.
    EXPECT_TRUE(storage.getDiskFreeSpaceEx(u"C:\\", nullptr, &total, nullptr));
    EXPECT_GT(total, 0u);
    EXPECT_FALSE(storage.getDiskFreeSpaceEx(u"\\No Such Folder", nullptr, &total, nullptr));
}

}  // namespace
}  // namespace win32
