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

#include "tools/rc/res_entry.h"

namespace tools::rc {

class ResReader {
public:
    // True with every resource after the empty first entry in `entries`; false with `error`.
    static bool read(std::span<const std::uint8_t> bytes, std::vector<ResEntry>& entries,
                     std::string& error);

private:
    static bool readEntry(std::span<const std::uint8_t> bytes, std::size_t offset, ResEntry& entry,
                          std::size_t& next, std::string& error);
};

}  // namespace tools::rc
