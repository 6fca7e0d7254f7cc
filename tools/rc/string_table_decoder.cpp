/*
 * Splits one string block into its 16 length-prefixed strings and adds them to a map shared by all
 * blocks of the module. The caller passes the same map for each block, which is how an id defined
 * twice comes to light.
 */
#include "tools/rc/string_table_decoder.h"

#include "tools/rc/byte_reader.h"
#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

constexpr std::uint16_t kStringsPerBlock = 16;
constexpr std::uint16_t kLastBlock = 4096;  // ids run up to 65535

}  // namespace

host::Result<void> StringTableDecoder::decode(const ResEntry& entry,
                                              std::map<std::uint16_t, std::u16string>& strings) {
    if (!entry.name.isOrdinal || entry.name.ordinal == 0 || entry.name.ordinal > kLastBlock) {
        return inResource(entry, "string block", "a block is numbered 1 to 4096");
    }
    // Block 7 starts at id 96; block 4096 starts at 65520 and ends at 65535, so the ids fit 16
    // bits.
    const auto first = static_cast<std::uint16_t>((entry.name.ordinal - 1) * kStringsPerBlock);
    ByteReader in(entry.data);
    for (std::uint16_t i = 0; i < kStringsPerBlock; ++i) {
        std::uint16_t length = 0;
        std::span<const std::uint8_t> chars;
        if (!in.u16(length) || !in.take(std::size_t{length} * 2, chars)) {
            return inResource(entry, "string block",
                              "string " + std::to_string(first + i) + " is cut short");
        }
        // The slot still counts towards the ids of the strings after it.
        if (length == 0) {
            continue;
        }
        std::u16string text(length, u'\0');
        for (std::uint16_t c = 0; c < length; ++c) {
            // The low byte comes first: 0x41 0x04 becomes U+0441.
            text[c] = static_cast<char16_t>(chars[2 * c] | chars[2 * c + 1] << 8);
        }
        const auto id = static_cast<std::uint16_t>(first + i);
        if (!strings.emplace(id, std::move(text)).second) {
            return inResource(entry, "string block",
                              "string " + std::to_string(id) + " is defined twice");
        }
    }
    return {};
}

}  // namespace tools::rc
