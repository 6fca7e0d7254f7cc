#pragma once
// A file system held in memory: the simulated handheld's store, and the file system of tests.
//
// Besides the FileSystem calls it has a set-up face (writeFile, readFile, exists, setReadOnly),
// which the machine's factory image and tests use; it ignores sharing, faults and the capacity.
// Its fault face (faults()) makes the calls fail in arranged, repeatable ways, and an optional
// capacity makes writes past it fail with kErrorDiskFull, as a full memory card does.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/fs/fault_injector.h"
#include "sim/fs/file_system.h"
#include "sim/fs/memory_volume.h"

namespace sim::fs {

class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem();

    std::uint32_t open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
                       std::uint32_t disposition, std::unique_ptr<OpenFile>* file,
                       bool* existed) override;
    std::uint32_t remove(std::u16string_view path) override;
    std::uint32_t replace(std::u16string_view source, std::u16string_view destination) override;
    std::uint32_t createDirectory(std::u16string_view path) override;
    std::uint32_t removeDirectory(std::u16string_view path) override;
    std::uint32_t attributes(std::u16string_view path, std::uint32_t* attributes) override;
    std::uint32_t list(std::u16string_view folder, std::vector<DirectoryEntry>* entries) override;

    // Set-up and reading back.

    // Puts `bytes` in the file at `path`, creating it and the folders on the way, replacing what
    // it held. kErrorPathNotFound when a file stands where a folder should be, kErrorAccessDenied
    // when a folder stands at the path.
    std::uint32_t writeFile(std::u16string_view path, std::span<const std::uint8_t> bytes);
    std::uint32_t writeFile(std::u16string_view path, std::string_view text);
    std::optional<std::vector<std::uint8_t>> readFile(std::u16string_view path) const;
    // A file or a folder.
    bool exists(std::u16string_view path) const;
    // kErrorFileNotFound (or kErrorPathNotFound) when no file is at the path.
    std::uint32_t setReadOnly(std::u16string_view path, bool readOnly);

    // Faults and capacity.

    FaultInjector& faults() { return volume_->faults(); }
    // No value: no limit. Counts the content of every file.
    void setCapacity(std::optional<std::uint64_t> bytes) { volume_->setCapacity(bytes); }
    std::uint64_t usedBytes() const { return volume_->usedBytes(); }

private:
    // Where a call's path lands: the parsed path, the folder that holds its last name (the root
    // for the root) and the node there, null when nothing is.
    struct Location {
        FsPath path;
        MemoryNode* folder = nullptr;
        MemoryNode* node = nullptr;
    };
    // The path's error when it does not parse, kErrorPathNotFound when a folder on the way is
    // missing or is a file.
    std::uint32_t locate(std::u16string_view path, Location* where) const;

    // The node at `path` for the set-up face, or nullptr.
    MemoryNode* lookUp(std::u16string_view path) const;

    std::shared_ptr<MemoryVolume> volume_;
};

}  // namespace sim::fs
