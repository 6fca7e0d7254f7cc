#pragma once
// The storage manager on a desktop, which has none: its stores are the desktop's volumes. The
// enumeration lists each drive that answers (fixed, removable, network, RAM and optical drives
// with a medium), in drive letter order, as one store:
//   deviceName    the drive, "E:"
//   storeName     the volume's label (a card's store name is its label: "SD Memory Card")
//   deviceFlags   read-only when the volume is, else read-write (also in storageDevice)
//   profile       "SDMemory" for removable drives, "HDProfile" for the others
//   sectorCount, bytesPerSector, freeSectors   from the volume's size and free space
// A search handle is a kernel event of this process standing for the search; findCloseStore
// closes it. getDiskFreeSpaceEx is the desktop's, with a path without a leading backslash taken
// from the root as the handheld takes it; a folder given with a drive ("E:\") is that drive's.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/storage.h"

namespace win32 {

class StorageService final : public platform::Storage {
public:
    StorageService() = default;
    ~StorageService() override;
    StorageService(const StorageService&) = delete;
    StorageService& operator=(const StorageService&) = delete;

    platform::Handle findFirstStore(const char16_t* path, platform::StoreInfo* info) override;
    bool findNextStore(platform::Handle search, platform::StoreInfo* info) override;
    bool findCloseStore(platform::Handle search) override;
    bool getDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeBytesAvailable,
                            std::uint64_t* totalBytes, std::uint64_t* totalFreeBytes) override;

private:
    struct Search {
        HANDLE handle = nullptr;
        std::vector<platform::StoreInfo> stores;
        std::size_t next = 0;
    };

    static std::vector<platform::StoreInfo> volumes();
    Search* find(platform::Handle search);

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Search> searches_;
};

}  // namespace win32
