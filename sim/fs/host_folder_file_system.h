#pragma once
// A file system rooted in a folder of the host: the PC's program folder, the simulator's saved
// handheld.
//
// Names resolve against what is on the host without regard to case (an exact match wins when the
// host holds several spellings); new names are created as given. Nothing outside the root can be
// reached: ".." is refused by the path rules, every step is opened relative to the folder before
// it, and a symbolic link (or any entry that is neither a file nor a folder) met under the root
// is refused with kErrorAccessDenied and left out of listings. Host names that are not UTF-8 or
// not valid platform names are invisible.
//
// Sharing is enforced between the opens made through this object. A file whose owner has no
// write permission on the host is read-only. Not synchronised: the simulation runs one thread at
// a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fs/file_system.h"
#include "sim/fs/fs_path.h"
#include "sim/fs/sharing_table.h"
#include "sim/fs/unique_fd.h"

namespace sim::fs {

class HostFolderFileSystem final : public FileSystem {
public:
    // The root need not exist yet; while it is missing every call fails with kErrorPathNotFound.
    explicit HostFolderFileSystem(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    std::uint32_t open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
                       std::uint32_t disposition, std::unique_ptr<OpenFile>* file,
                       bool* existed) override;
    std::uint32_t remove(std::u16string_view path) override;
    // One host rename within the root. When the destination is there under another spelling,
    // the file first takes its place and is then renamed to the spelling given.
    std::uint32_t replace(std::u16string_view source, std::u16string_view destination) override;
    std::uint32_t createDirectory(std::u16string_view path) override;
    std::uint32_t removeDirectory(std::u16string_view path) override;
    std::uint32_t attributes(std::u16string_view path, std::uint32_t* attributes) override;
    std::uint32_t list(std::u16string_view folder, std::vector<DirectoryEntry>* entries) override;

    // Sets or clears the owner's write permission of the file at `path`.
    std::uint32_t setReadOnly(std::u16string_view path, bool readOnly);

private:
    // Parses `path` and opens the host folder that holds its last component (the root for the
    // root), walking down from the root without following links. `*folderKey` gets that folder's
    // host path relative to the root, for sharing keys.
    std::uint32_t openParent(std::u16string_view path, FsPath* parsed, UniqueFd* folder,
                             std::string* folderKey) const;
    // openParent, then the entry that stands at the path's last name; `rootError` when the path
    // names the root, which has no entry.
    struct HostLocation;
    std::uint32_t openEntry(std::u16string_view path, std::uint32_t rootError,
                            HostLocation* where) const;

    std::filesystem::path root_;
    std::shared_ptr<SharingTable> sharing_;
};

}  // namespace sim::fs
