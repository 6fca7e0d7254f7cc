/*
 * Presents the machine's drive letters as a list of stores that a caller walks with a handle, and
 * answers free-space queries for a folder. findFirstStore takes a snapshot of the volumes, hands
 * out the first and files the rest in searches_ under a new event handle. findNextStore steps
 * through that snapshot, so drives that come or go meanwhile do not show, and findCloseStore drops
 * it. lock_ guards searches_ in these three calls; getDiskFreeSpaceEx touches no shared state.
 */
#include "win32/backend/storage_service.h"

#include "win32/backend/desktop_path.h"
#include "win32/backend/handles.h"
#include "win32/backend/srw_guard.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

constexpr std::uint32_t kDefaultSectorSize = 512;

// Compares without regard to case for the letters A to Z only; other characters must match
// exactly. A shorter string differs at its terminator, so neither pointer runs past its end. Both
// must be non-null.
bool sameText(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        char16_t x = *a;
        char16_t y = *b;
        if (x >= u'a' && x <= u'z') {
            x = static_cast<char16_t>(x - u'a' + u'A');
        }
        if (y >= u'a' && y <= u'z') {
            y = static_cast<char16_t>(y - u'a' + u'A');
        }
        if (x != y) {
            return false;
        }
        if (x == u'\0') {
            return true;
        }
    }
}

// One drive as a store, or false when the drive has no volume to report.
bool storeOf(const wchar_t* root, platform::StoreInfo* store) {
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) {
        return false;
    }
    wchar_t label[MAX_PATH + 1] = {};
    DWORD volumeFlags = 0;
    // A drive letter without a readable volume, such as a card reader with no card, fails here and
    // is left out of the list.
    if (GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, &volumeFlags, nullptr,
                              0) == FALSE) {
        return false;
    }
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    if (GetDiskFreeSpaceExW(root, &available, &total, &free) == FALSE) {
        return false;
    }
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    // Only the sector size is used from this call; the sizes come from the 64-bit byte counts
    // above. A failure or a zero size falls back to 512, which also keeps the divisions below from
    // dividing by zero.
    if (GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) ==
            FALSE ||
        bytesPerSector == 0) {
        bytesPerSector = kDefaultSectorSize;
    }
    *store = platform::StoreInfo{};
    store->size = platform::kStoreInfoSize;
    const char16_t device[] = {static_cast<char16_t>(root[0]), u':', u'\0'};
    copyField(store->deviceName, device);
    copyField(store->storeName, utf16(label));
    const std::uint32_t access = (volumeFlags & FILE_READ_ONLY_VOLUME) != 0
                                     ? platform::kStorageDeviceFlagReadOnly
                                     : platform::kStorageDeviceFlagReadWrite;
    store->deviceClass = platform::kStorageDeviceClassBlock;
    store->storageDevice.size = sizeof(platform::StorageDeviceInfo);
    copyField(store->storageDevice.profile, type == DRIVE_REMOVABLE ? u"SDMemory" : u"HDProfile");
    store->storageDevice.deviceClass = platform::kStorageDeviceClassBlock;
    store->storageDevice.deviceFlags = access;
    store->deviceFlags = access;
    store->bytesPerSector = bytesPerSector;
    // Whole sectors only: 1,000,000 bytes at 512 per sector gives 1953, and the remainder is
    // dropped.
    store->sectorCount = total.QuadPart / bytesPerSector;
    store->freeSectors = free.QuadPart / bytesPerSector;
    store->biggestPartitionCreatable = 0;
    store->partitionCount = 1;
    store->mountCount = 1;
    return true;
}

}  // namespace

// Closes the events of searches the program never closed. It takes no lock, so no other thread may
// still be using the service.
StorageService::~StorageService() {
    for (const Search& search : searches_) {
        CloseHandle(search.handle);
    }
}

std::vector<platform::StoreInfo> StorageService::volumes() {
    std::vector<platform::StoreInfo> stores;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A, so a mask of 0x14 (bits 2 and 4) yields C and E.
        if ((drives & (1u << letter)) == 0) {
            continue;
        }
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', L'\0'};
        platform::StoreInfo store;
        if (storeOf(root, &store)) {
            stores.push_back(store);
        }
    }
    return stores;
}

// Call with lock_ held, and keep holding it while using the result: adding or erasing a search can
// move the entries.
StorageService::Search* StorageService::find(platform::Handle search) {
    for (Search& s : searches_) {
        if (s.handle == native(search)) {
            return &s;
        }
    }
    return nullptr;
}

platform::Handle StorageService::findFirstStore(const char16_t* path, platform::StoreInfo* info) {
    // The caller must set the size field before the call.
    if (info == nullptr || info->size != platform::kStoreInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return platform::kInvalidHandle;
    }
    if (path == nullptr || !sameText(path, platform::kStoreManagerPath)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return platform::kInvalidHandle;
    }
    // Drives are queried before the lock is taken, so a slow one does not hold up other searches.
    std::vector<platform::StoreInfo> stores = volumes();
    if (stores.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return platform::kInvalidHandle;
    }
    // Nothing signals or waits on this event; it supplies a handle value that stays unique in the
    // process while open.
    const HANDLE token = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (token == nullptr) {
        return platform::kInvalidHandle;
    }
    *info = stores.front();
    const ExclusiveHold hold(lock_);
    // The next index starts at 1 because store 0 has just been returned. With two stores, one
    // findNextStore succeeds and the second ends with ERROR_NO_MORE_FILES.
    searches_.push_back({token, std::move(stores), 1});
    return handle(token);
}

bool StorageService::findNextStore(platform::Handle search, platform::StoreInfo* info) {
    if (info == nullptr || info->size != platform::kStoreInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Exclusive rather than shared, since the call advances the search's position.
    const ExclusiveHold hold(lock_);
    Search* s = find(search);
    if (s == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (s->next >= s->stores.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    *info = s->stores[s->next++];
    return true;
}

bool StorageService::findCloseStore(platform::Handle search) {
    const ExclusiveHold hold(lock_);
    for (auto it = searches_.begin(); it != searches_.end(); ++it) {
        if (it->handle == native(search)) {
            // Closed under the lock: Windows may reuse the value at once, but a new search can be
            // added only after this entry is gone.
            CloseHandle(it->handle);
            searches_.erase(it);
            return true;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool StorageService::getDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeBytesAvailable,
                                        std::uint64_t* totalBytes, std::uint64_t* totalFreeBytes) {
    const DesktopPath path(folder);
    if (path.kind() != DesktopPath::Kind::File) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    if (GetDiskFreeSpaceExW(path.get(), &available, &total, &free) == FALSE) {
        return false;
    }
    // Each result is optional; a null pointer skips it.
    if (freeBytesAvailable != nullptr) {
        *freeBytesAvailable = available.QuadPart;
    }
    if (totalBytes != nullptr) {
        *totalBytes = total.QuadPart;
    }
    if (totalFreeBytes != nullptr) {
        *totalFreeBytes = free.QuadPart;
    }
    return true;
}

}  // namespace win32
