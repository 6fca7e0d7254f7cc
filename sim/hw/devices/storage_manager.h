#pragma once
// The handheld's storage manager: the stores it reports, and the free space of the file system
// a folder lies on.
//
// Two stores: the built-in flash that holds the root file system, always there and first in
// the enumeration, and the memory card while it is present. A store record carries its name,
// its flags (read-only or read-write), its size in sectors and bytes per sector, and its free
// sectors. A folder on the card reports the card's size and free space; any other folder the
// built-in store's.
//
// Control face: the built-in store's name, size and free space, and a failure for any of the
// calls (until cleared), so that callers' fallbacks can be tried.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage.h"
#include "sim/fs/mounting_file_system.h"
#include "sim/hw/devices/memory_card.h"

namespace sim::hw {

enum class StorageCall { FindFirstStore, FindNextStore, FreeSpace };

struct DiskSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};

class StorageManager {
public:
    static constexpr std::u16string_view kBuiltInStoreName = u"Built-in Flash";
    static constexpr std::uint64_t kBuiltInSectorCount = 256 * 1024;  // 128 MiB
    static constexpr std::uint64_t kBuiltInFreeBytes = 64ull * 1024 * 1024;

    explicit StorageManager(MemoryCard& card) : card_(card) {}

    // The store records as an enumeration started now reports them, in order.
    std::vector<platform::StoreInfo> stores() const;
    // The space of the file system that `folder` of `view` lies on; kErrorPathNotFound when
    // there is no folder at that path.
    std::uint32_t freeSpace(fs::MountingFileSystem& view, std::u16string_view folder,
                            DiskSpace* space) const;

    // Control face.
    void setBuiltInStoreName(std::u16string_view name) { builtInName_ = name; }
    void setBuiltInSize(std::uint64_t sectorCount, std::uint32_t bytesPerSector) {
        builtInSectors_ = sectorCount;
        builtInBytesPerSector_ = bytesPerSector;
    }
    void setBuiltInFreeBytes(std::uint64_t bytes) { builtInFree_ = bytes; }
    void failCall(StorageCall call, std::optional<std::uint32_t> error);
    // The error the call must fail with, if one was set.
    std::optional<std::uint32_t> failure(StorageCall call) const;

private:
    MemoryCard& card_;
    std::u16string builtInName_{kBuiltInStoreName};
    std::uint64_t builtInSectors_ = kBuiltInSectorCount;
    std::uint32_t builtInBytesPerSector_ = 512;
    std::uint64_t builtInFree_ = kBuiltInFreeBytes;
    std::optional<std::uint32_t> failures_[3];
};

}  // namespace sim::hw
