#pragma once
// Reads the 32-bit .res format a resource compiler writes: an empty 32-byte first entry, then
// one entry per resource, each a header (data size, header size, type, name, language and
// flags) and its data, both padded to 4 bytes.
//
// Damaged input is refused with a reason naming the byte offset; the reader never reads
// outside the bytes it is given.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/result.h"
#include "tools/rc/res_entry.h"

namespace tools::rc {

class ResReader {
public:
    // Every resource after the empty first entry.
    static host::Result<std::vector<ResEntry>> read(std::span<const std::uint8_t> bytes);

private:
    // An entry and where the one after it starts.
    struct ReadEntry {
        ResEntry entry;
        std::size_t next = 0;
    };
    static host::Result<ReadEntry> readEntry(std::span<const std::uint8_t> bytes,
                                             std::size_t offset);
};

}  // namespace tools::rc
