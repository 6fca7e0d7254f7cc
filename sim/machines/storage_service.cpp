/*
 * Serves store enumeration and free-space queries for one process. A search begins by copying the
 * store list into a kernel object, whose handle later calls use to advance or close it. Each call
 * enters the scheduler's call scope first, which yields the calling thread whose lastError
 * receives the reason for a failure. Except when closing a search, the storage device is asked,
 * after the argument checks, whether the call is to fail, and its error is then returned in place
 * of a result.
 */
#include "sim/machines/storage_service.h"

#include <vector>

#include "sim/fs/fs_name.h"
#include "sim/machines/machine.h"

namespace sim::machines {

namespace {

// The position lives in the search itself, so several searches of one process advance
// independently.
class StoreSearch final : public kernel::KernelObject {
public:
    explicit StoreSearch(std::vector<platform::StoreInfo> stores) : stores_(std::move(stores)) {}
    const char* kind() const override { return "store search"; }

    // The next store, or null when none is left.
    const platform::StoreInfo* next() {
        // The index stops at the list's size, so an exhausted search keeps returning null. The
        // pointer refers into stores_ and is good only while the search lives.
        return next_ < stores_.size() ? &stores_[next_++] : nullptr;
    }

private:
    std::vector<platform::StoreInfo> stores_;
    std::size_t next_ = 0;
};

// The caller has to fill in the size field before the call; any other size is refused just as null
// is.
bool wellFormed(const platform::StoreInfo* info) {
    return info != nullptr && info->size == platform::kStoreInfoSize;
}

}  // namespace

platform::Handle StorageService::findFirstStore(const char16_t* path, platform::StoreInfo* info) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("findFirstStore", 0);
    kernel::SimThread& self = scope.thread();
    hw::HandheldDevices* devices = machine_.devices();
    if (path == nullptr || !wellFormed(info)) {
        self.lastError = platform::kErrorInvalidParameter;
        return platform::kInvalidHandle;
    }
    if (!fs::namesEqual(path, platform::kStoreManagerPath)) {
        self.lastError = platform::kErrorPathNotFound;
        return platform::kInvalidHandle;
    }
    // Tested after the arguments, so a wrong path gives kErrorPathNotFound even on a machine
    // without devices.
    if (devices == nullptr) {
        self.lastError = platform::kErrorNoMoreFiles;
        return platform::kInvalidHandle;
    }
    if (auto error = devices->storage.failure(hw::StorageCall::FindFirstStore)) {
        self.lastError = *error;
        return platform::kInvalidHandle;
    }
    auto search = std::make_shared<StoreSearch>(devices->storage.stores());
    const platform::StoreInfo* first = search->next();
    // An empty list fails before a handle is made, so the caller has nothing to close.
    if (first == nullptr) {
        self.lastError = platform::kErrorNoMoreFiles;
        return platform::kInvalidHandle;
    }
    // The local pointer still holds the search after the insert, which keeps first valid for the
    // copy below. The caller's info is written only once the handle is valid.
    const platform::Handle handle = process_.handles().insert(search);
    if (!handle.valid()) {
        self.lastError = platform::kErrorNotEnoughMemory;
        return platform::kInvalidHandle;
    }
    *info = *first;
    self.lastError = platform::kErrorSuccess;
    return handle;
}

bool StorageService::findNextStore(platform::Handle search, platform::StoreInfo* info) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("findNextStore", search.value);
    kernel::SimThread& self = scope.thread();
    // A handle to another kind of object becomes null in the cast and is refused like a missing
    // one.
    auto* found = dynamic_cast<StoreSearch*>(process_.handles().find(search));
    if (found == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    if (!wellFormed(info)) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    // The dereference of devices() rests on findFirstStore, which creates a search only after
    // finding them non-null. Asking for the failure before next() means a failed call uses up no
    // store: if it would have given the second, a later successful call still gives the second.
    if (auto error = machine_.devices()->storage.failure(hw::StorageCall::FindNextStore)) {
        self.lastError = *error;
        return false;
    }
    const platform::StoreInfo* next = found->next();
    if (next == nullptr) {
        self.lastError = platform::kErrorNoMoreFiles;
        return false;
    }
    *info = *next;
    return true;
}

bool StorageService::findCloseStore(platform::Handle search) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("findCloseStore", search.value);
    kernel::SimThread& self = scope.thread();
    // The type check keeps this call from closing a handle that belongs to something other than a
    // store search.
    if (dynamic_cast<StoreSearch*>(process_.handles().find(search)) == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    process_.handles().close(search);
    return true;
}

bool StorageService::getDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeBytesAvailable,
                                        std::uint64_t* totalBytes, std::uint64_t* totalFreeBytes) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("getDiskFreeSpaceEx", 0);
    kernel::SimThread& self = scope.thread();
    hw::HandheldDevices* devices = machine_.devices();
    if (folder == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    if (devices == nullptr) {
        self.lastError = platform::kErrorNotSupported;
        return false;
    }
    if (auto error = devices->storage.failure(hw::StorageCall::FreeSpace)) {
        self.lastError = *error;
        return false;
    }
    hw::DiskSpace space;
    const std::uint32_t error = devices->storage.freeSpace(machine_.mountedFiles(), folder, &space);
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return false;
    }
    // Each out-pointer may be null. The first and the third receive the same number, so no smaller
    // share is reported for the caller.
    if (freeBytesAvailable != nullptr) {
        *freeBytesAvailable = space.freeBytes;
    }
    if (totalBytes != nullptr) {
        *totalBytes = space.totalBytes;
    }
    if (totalFreeBytes != nullptr) {
        *totalFreeBytes = space.freeBytes;
    }
    self.lastError = platform::kErrorSuccess;
    return true;
}

}  // namespace sim::machines
