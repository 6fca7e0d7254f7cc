#pragma once
// One folder or file of the in-memory file system.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sim/fs/file_bytes.h"

namespace sim::fs {

struct MemoryNode {
    std::u16string name;  // as it was created
    bool directory = false;
    bool readOnly = false;
    FileBytes content;
    // Keyed by the folded name, so the map's order is the listing order.
    std::map<std::u16string, std::unique_ptr<MemoryNode>> children;
};

}  // namespace sim::fs
