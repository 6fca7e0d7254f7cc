#pragma once
// One open of a file of the in-memory file system: its access, its file pointer, its lease in
// the sharing table.
#include <cstdint>
#include <memory>

#include "sim/fs/file_system.h"
#include "sim/fs/memory_node.h"
#include "sim/fs/memory_volume.h"
#include "sim/fs/sharing_table.h"

namespace sim::fs {

class MemoryOpenFile final : public OpenFile {
public:
    // `file` belongs to `volume`; it cannot be removed while this open holds its lease.
    MemoryOpenFile(std::shared_ptr<MemoryVolume> volume, MemoryNode* file, std::uint32_t access,
                   SharingTable::Lease lease);

    std::uint32_t read(void* buffer, std::uint32_t count, std::uint32_t* done) override;
    std::uint32_t write(const void* buffer, std::uint32_t count, std::uint32_t* done) override;
    std::uint32_t seek(std::int64_t distance, std::uint32_t method,
                       std::uint64_t* newPosition) override;
    std::uint64_t size() const override;

private:
    std::shared_ptr<MemoryVolume> volume_;
    MemoryNode* file_;
    std::uint32_t access_;
    SharingTable::Lease lease_;
    std::uint64_t position_ = 0;
};

}  // namespace sim::fs
