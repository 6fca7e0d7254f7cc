#pragma once
// One resource of a .res file as stored: its header fields and its data bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/rc/res_name.h"

namespace tools::rc {

struct ResEntry {
    ResName type;
    ResName name;
    std::uint16_t language = 0;
    std::uint16_t memoryFlags = 0;
    std::uint32_t dataVersion = 0;
    std::uint32_t version = 0;
    std::uint32_t characteristics = 0;
    std::vector<std::uint8_t> data;
    std::size_t offset = 0;  // of the entry's header in the file, for messages
};

}  // namespace tools::rc
