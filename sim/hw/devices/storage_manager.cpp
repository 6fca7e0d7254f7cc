/*
 * Builds store records and answers free-space queries from two sources: settings kept here for the
 * built-in flash, and the memory card object, asked anew on every call. A card that comes or goes
 * therefore shows in the next call. Failures set through failCall() are only stored: stores() and
 * freeSpace() do not look at them, so the caller has to ask failure() first.
 */
#include "sim/hw/devices/storage_manager.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/fs_name.h"

namespace sim::hw {

namespace {

// Copies a name into a fixed field, cut to leave its terminator.
template <std::size_t N>
void copyName(char16_t (&field)[N], std::u16string_view name) {
    // One place is kept for the terminator: a 10-character name in a field of 8 keeps its first 7.
    const std::size_t count = std::min(name.size(), N - 1);
    std::copy_n(name.begin(), count, field);
    field[count] = u'\0';
}

platform::StoreInfo makeStore(std::u16string_view deviceName, std::u16string_view storeName,
                              std::u16string_view profile, bool readOnly, std::uint64_t sectorCount,
                              std::uint32_t bytesPerSector, std::uint64_t freeBytes) {
    platform::StoreInfo info;
    info.size = platform::kStoreInfoSize;
    copyName(info.deviceName, deviceName);
    copyName(info.storeName, storeName);
    info.deviceClass = platform::kStorageDeviceClassBlock;
    // The same flags go into the record and its nested device information, so the two cannot
    // disagree.
    const std::uint32_t flags =
        readOnly ? platform::kStorageDeviceFlagReadOnly : platform::kStorageDeviceFlagReadWrite;
    info.storageDevice.size = sizeof info.storageDevice;
    copyName(info.storageDevice.profile, profile);
    info.storageDevice.deviceClass = platform::kStorageDeviceClassBlock;
    info.storageDevice.deviceFlags = flags;
    info.deviceFlags = flags;
    info.sectorCount = sectorCount;
    info.bytesPerSector = bytesPerSector;
    // Whole sectors only, rounded down: 64 MiB free at 512 bytes per sector gives 131072. A sector
    // size of 0 gives 0 instead of a division by zero.
    info.freeSectors = bytesPerSector != 0 ? freeBytes / bytesPerSector : 0;
    info.partitionCount = 1;
    info.mountCount = 1;
    return info;
}

}  // namespace

std::vector<platform::StoreInfo> StorageManager::stores() const {
    std::vector<platform::StoreInfo> list;
    list.push_back(makeStore(u"DSK1:", builtInName_, u"FlashDisk", false, builtInSectors_,
                             builtInBytesPerSector_, builtInFree_));
    if (card_.present()) {
        list.push_back(makeStore(u"DSK2:", card_.storeName(), u"SDMemory", card_.readOnly(),
                                 card_.sectorCount(), card_.bytesPerSector(), card_.freeBytes()));
    }
    return list;
}

std::uint32_t StorageManager::freeSpace(fs::MountingFileSystem& view, std::u16string_view folder,
                                        DiskSpace* space) const {
    std::uint32_t attributes = platform::kInvalidFileAttributes;
    // A path that names a file is refused just like one that does not exist.
    if (view.attributes(folder, &attributes) != platform::kErrorSuccess ||
        (attributes & platform::kFileAttributeDirectory) == 0) {
        return platform::kErrorPathNotFound;
    }
    const std::u16string mount = view.mountOf(folder);
    // An empty mount name never counts as the card, and without a card present everything falls to
    // the built-in store, whose total is sectors times sector size: 262144 * 512 = 134217728
    // bytes.
    if (card_.present() && !mount.empty() && fs::namesEqual(mount, card_.folder())) {
        *space = {card_.totalBytes(), card_.freeBytes()};
    } else {
        *space = {builtInSectors_ * builtInBytesPerSector_, builtInFree_};
    }
    return platform::kErrorSuccess;
}

// The enumerator's value is the index into failures_, which has three places; a new StorageCall
// needs a larger array.
void StorageManager::failCall(StorageCall call, std::optional<std::uint32_t> error) {
    failures_[static_cast<int>(call)] = error;
}

std::optional<std::uint32_t> StorageManager::failure(StorageCall call) const {
    return failures_[static_cast<int>(call)];
}

}  // namespace sim::hw
