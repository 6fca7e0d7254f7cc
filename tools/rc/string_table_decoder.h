#pragma once
// Decodes one string table block: block n holds the strings with ids (n - 1) * 16 to
// (n - 1) * 16 + 15, each a 16-bit length and that many UTF-16 characters (no terminator).
// An empty string and a missing one are the same in this format; neither is kept.
#include <cstdint>
#include <map>
#include <string>

#include "host/result.h"
#include "tools/rc/res_entry.h"

namespace tools::rc {

class StringTableDecoder {
public:
    // Adds the block's strings to `strings`.
    static host::Result<void> decode(const ResEntry& entry,
                                     std::map<std::uint16_t, std::u16string>& strings);
};

}  // namespace tools::rc
