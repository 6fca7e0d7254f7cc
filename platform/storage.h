#pragma once
// The storage manager: the stores (storage devices such as the built-in flash and a memory card)
// the handheld knows, and the free space of the file system a folder lies on.
//
// Stores are enumerated under the storage manager's path "\StoreMgr": findFirstStore fills the
// record of the first store and returns a search handle, findNextStore the next one, and
// findCloseStore ends the search. The caller sets the record's `size` to 240 before each call;
// a record of another size is refused with kErrorInvalidParameter. Failing calls leave their
// reason as the thread's last error (kErrorNoMoreFiles when no store is left).
#include <cstddef>
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform {

inline constexpr char16_t kStoreManagerPath[] = u"\\StoreMgr";

inline constexpr std::size_t kStoreNameSize = 32;    // wide characters, terminator included
inline constexpr std::size_t kDeviceNameSize = 8;    // wide characters, terminator included
inline constexpr std::size_t kProfileNameSize = 32;  // wide characters, terminator included

// Storage device flags (StoreInfo::deviceFlags and StorageDeviceInfo::deviceFlags).
inline constexpr std::uint32_t kStorageDeviceFlagReadWrite = 0x1;
inline constexpr std::uint32_t kStorageDeviceFlagReadOnly = 0x2;

// Device classes.
inline constexpr std::uint32_t kStorageDeviceClassBlock = 0x1;

// What the storage driver says of its device.
struct StorageDeviceInfo {
    std::uint32_t size = 0;
    char16_t profile[kProfileNameSize] = {};  // the device's registry profile ("SDMemory")
    std::uint32_t deviceClass = 0;
    std::uint32_t deviceType = 0;
    std::uint32_t deviceFlags = 0;
};
static_assert(sizeof(StorageDeviceInfo) == 80);

// One store, as the enumeration reports it: 240 bytes. The fields a caller needs are
// `storeName`, `deviceFlags` (the read-only bit; `storageDevice.deviceFlags` holds the same),
// `sectorCount` and `bytesPerSector`; the store's size in bytes is their product.
struct StoreInfo {
    std::uint32_t size = 0;                       // 0: 240, set by the caller
    char16_t deviceName[kDeviceNameSize] = {};    // 4: "DSK1:"
    char16_t storeName[kStoreNameSize] = {};      // 20: "SD Memory Card"
    std::uint32_t deviceClass = 0;                // 84
    std::uint32_t deviceType = 0;                 // 88
    StorageDeviceInfo storageDevice;              // 92
    std::uint32_t deviceFlags = 0;                // 172
    std::uint64_t sectorCount = 0;                // 176
    std::uint32_t bytesPerSector = 0;             // 184
    std::uint64_t freeSectors = 0;                // 192
    std::uint64_t biggestPartitionCreatable = 0;  // 200
    std::uint64_t created = 0;                    // 208: file time
    std::uint64_t lastModified = 0;               // 216: file time
    std::uint32_t attributes = 0;                 // 224
    std::uint32_t partitionCount = 0;             // 228
    std::uint32_t mountCount = 0;                 // 232
};
inline constexpr std::uint32_t kStoreInfoSize = 240;
static_assert(sizeof(StoreInfo) == kStoreInfoSize);
static_assert(offsetof(StoreInfo, storeName) == 20);
static_assert(offsetof(StoreInfo, deviceFlags) == 172);
static_assert(offsetof(StoreInfo, sectorCount) == 176);
static_assert(offsetof(StoreInfo, bytesPerSector) == 184);

class Storage {
public:
    virtual ~Storage() = default;

    // `path` must be kStoreManagerPath (case ignored; kErrorPathNotFound otherwise). Returns a
    // search handle with the first store in `*info`, or kInvalidHandle (kErrorNoMoreFiles when
    // there is no store at all).
    virtual Handle findFirstStore(const char16_t* path, StoreInfo* info) = 0;
    // False with kErrorNoMoreFiles when no store is left.
    virtual bool findNextStore(Handle search, StoreInfo* info) = 0;
    virtual bool findCloseStore(Handle search) = 0;

    // The space of the file system that the folder `folder` lies on: the bytes the caller may
    // still use, the file system's size and its free bytes. Each output may be null. A path
    // without a leading backslash is taken from the root. False (kErrorPathNotFound) when the
    // folder does not exist.
    virtual bool getDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeBytesAvailable,
                                    std::uint64_t* totalBytes, std::uint64_t* totalFreeBytes) = 0;
};

}  // namespace platform
