#pragma once
// A machine's file system with other file systems mounted as top-level folders: the handheld's
// memory card appears as "\Storage Card", and whatever is written there lands on the card.
//
// Paths whose first name is a mount's name go to that file system, with the rest of the path
// taken from its root; every other path goes to the base. The mount's own folder behaves as a
// folder of the root (it cannot be opened, removed or created again), and a listing of the root
// shows it. A mount may be read-only: every call that would change it fails with
// kErrorWriteProtect, and opening a missing file with kOpenAlways does too.
//
// Neither the base nor the mounted file systems are owned; each must outlive its mount.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fs/file_system.h"

namespace sim::fs {

class MountingFileSystem final : public FileSystem {
public:
    explicit MountingFileSystem(FileSystem& base) : base_(base) {}

    std::uint32_t open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
                       std::uint32_t disposition, std::unique_ptr<OpenFile>* file,
                       bool* existed) override;
    std::uint32_t remove(std::u16string_view path) override;
    // Within one file system only: a file cannot move across a mount's edge in one step, so that
    // is kErrorNotSameDevice.
    std::uint32_t replace(std::u16string_view source, std::u16string_view destination) override;
    std::uint32_t createDirectory(std::u16string_view path) override;
    std::uint32_t removeDirectory(std::u16string_view path) override;
    std::uint32_t attributes(std::u16string_view path, std::uint32_t* attributes) override;
    std::uint32_t list(std::u16string_view folder, std::vector<DirectoryEntry>* entries) override;

    // Mounts `files` as the top-level folder `name` (a single name, no separators), replacing a
    // mount of the same name (case ignored).
    void mount(std::u16string_view name, FileSystem& files, bool readOnly);
    void unmount(std::u16string_view name);
    // The name of the mount that `path` lies on, or empty for the base (and for a path that does
    // not parse).
    std::u16string mountOf(std::u16string_view path) const;

private:
    struct Mount {
        std::u16string name;
        FileSystem* files;
        bool readOnly;
    };
    // Where a path goes: the mount (null for the base), the path within it, and whether the path
    // names the mount's own folder.
    struct Route {
        const Mount* mount = nullptr;
        std::u16string inner;
        bool mountFolder = false;
    };
    void route(std::u16string_view path, Route* result) const;
    const Mount* findMount(std::u16string_view name) const;

    FileSystem& base_;
    std::vector<Mount> mounts_;
};

}  // namespace sim::fs
