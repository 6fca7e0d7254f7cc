#pragma once
// One open of a file in a host folder: the host descriptor, the open's access and file pointer,
// and its lease in the sharing table.
#include <cstdint>

#include "sim/fs/file_system.h"
#include "sim/fs/sharing_table.h"
#include "sim/fs/unique_fd.h"

namespace sim::fs {

class HostOpenFile final : public OpenFile {
public:
    HostOpenFile(UniqueFd fd, std::uint32_t access, SharingTable::Lease lease);

    std::uint32_t read(void* buffer, std::uint32_t count, std::uint32_t* done) override;
    std::uint32_t write(const void* buffer, std::uint32_t count, std::uint32_t* done) override;
    std::uint32_t seek(std::int64_t distance, std::uint32_t method,
                       std::uint64_t* newPosition) override;
    std::uint64_t size() const override;

private:
    UniqueFd fd_;
    std::uint32_t access_;
    SharingTable::Lease lease_;
    // Kept here rather than in the descriptor, so reads and writes use pread and pwrite.
    std::uint64_t position_ = 0;
};

}  // namespace sim::fs
