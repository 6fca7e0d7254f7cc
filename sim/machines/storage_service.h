#pragma once
// The storage manager calls of one process: store enumeration over its machine's storage
// manager, and the free space of a folder. A search is a kernel object in the process's handle
// table that holds the stores as they were when the search began. A machine without a storage
// manager (the PC) has no stores to enumerate and its folders report no space.
#include <cstdint>

#include "platform/storage.h"
#include "sim/kernel/kernel_process.h"

namespace sim::machines {

class Machine;

class StorageService final : public platform::Storage {
public:
    StorageService(Machine& machine, kernel::KernelProcess& process)
        : machine_(machine), process_(process) {}

    platform::Handle findFirstStore(const char16_t* path, platform::StoreInfo* info) override;
    bool findNextStore(platform::Handle search, platform::StoreInfo* info) override;
    bool findCloseStore(platform::Handle search) override;
    bool getDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeBytesAvailable,
                            std::uint64_t* totalBytes, std::uint64_t* totalFreeBytes) override;

private:
    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
