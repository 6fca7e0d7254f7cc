#pragma once
// The state of one in-memory file system: its tree, its faults, its sharing table and the bytes
// it holds. Shared between the file system and its open files, so an open file stays usable (and
// its node alive) even if the file system object goes first.
//
// Not synchronised: the simulation runs one thread at a time, and drivers act between runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sim/fs/fault_injector.h"
#include "sim/fs/fs_path.h"
#include "sim/fs/memory_node.h"
#include "sim/fs/sharing_table.h"

namespace sim::fs {

class MemoryVolume {
public:
    // The largest file, as the platform's 32-bit sizes allow.
    static constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

    MemoryVolume();

    MemoryNode& root() { return root_; }
    // The folder that holds the last component of `path` (the root for the root), or nullptr
    // when a folder on the way is missing or is a file.
    MemoryNode* findParent(const FsPath& path);
    // The node at `path`, or nullptr.
    MemoryNode* find(const FsPath& path);
    static MemoryNode* child(MemoryNode& folder, std::u16string_view name);
    MemoryNode& addChild(MemoryNode& folder, std::u16string_view name, bool directory);
    void removeChild(MemoryNode& folder, std::u16string_view name);
    // Moves the child `fromName` of `from` into `to`, stored as `toName` as given, in place of
    // whatever `to` held under that name. Nothing is allocated once the node has left `from`, so
    // the move cannot stop half-way.
    void moveChild(MemoryNode& from, std::u16string_view fromName, MemoryNode& to,
                   std::u16string_view toName);

    // Resizes a file's content (new bytes are zero), keeping the count of bytes held.
    void resize(MemoryNode& file, std::uint64_t size);
    // Copies bytes into a file's content at `offset`, growing it as they need (a gap left is
    // zero), keeping the count of bytes held.
    void write(MemoryNode& file, std::uint64_t offset, const void* bytes, std::size_t count);
    // True when growing the content held by `growth` bytes stays within the capacity.
    bool fits(std::uint64_t growth) const;
    std::uint64_t usedBytes() const { return usedBytes_; }
    std::optional<std::uint64_t> capacity() const { return capacity_; }
    void setCapacity(std::optional<std::uint64_t> bytes) { capacity_ = bytes; }

    FaultInjector& faults() { return faults_; }
    SharingTable& sharing() { return *sharing_; }
    // The sharing table's name for the file at `path`.
    static std::string sharingKey(const FsPath& path);

private:
    MemoryNode root_;
    FaultInjector faults_;
    std::shared_ptr<SharingTable> sharing_;
    std::uint64_t usedBytes_ = 0;
    std::optional<std::uint64_t> capacity_;
};

}  // namespace sim::fs
