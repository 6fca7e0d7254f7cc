/*
 * Walks the records of an icon directory and joins each with the image resource whose number it
 * holds. The map of images has to be complete before the call, since a number not found in it ends
 * the decoding. The first problem gives a failure with its reason, and no partial icon is
 * returned.
 */
#include "tools/rc/icon_group_decoder.h"

#include "tools/rc/byte_reader.h"
#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

constexpr std::uint16_t kIconDirectoryType = 1;

// A width or height byte of 0 stands for 256.
std::uint16_t side(std::uint8_t stored) {
    return stored == 0 ? 256 : stored;
}

}  // namespace

host::Result<DecodedIcon> IconGroupDecoder::decode(
    const ResEntry& entry, const std::map<std::uint16_t, const ResEntry*>& images) {
    auto fail = [&](const std::string& reason) { return inResource(entry, "icon group", reason); };
    ByteReader in(entry.data);
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t count = 0;
    if (!in.u16(reserved) || !in.u16(type) || !in.u16(count)) {
        return fail("the directory is cut short");
    }
    if (reserved != 0 || type != kIconDirectoryType) {
        return fail("not an icon directory (type " + std::to_string(type) + ")");
    }
    if (count == 0) {
        return fail("the directory lists no images");
    }
    DecodedIcon icon;
    icon.id = entry.name;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint8_t width = 0;
        std::uint8_t height = 0;
        std::uint8_t colors = 0;
        std::uint8_t unused = 0;
        std::uint32_t bytesInResource = 0;
        DecodedIconImage image;
        // One record takes 14 bytes: four single bytes, two 16-bit values, a 32-bit value and the
        // 16-bit image number. The order of the reads is the layout, and || stops at the first one
        // that fails.
        if (!in.u8(width) || !in.u8(height) || !in.u8(colors) || !in.u8(unused) ||
            !in.u16(image.planes) || !in.u16(image.bitCount) || !in.u32(bytesInResource) ||
            !in.u16(image.id)) {
            return fail("image " + std::to_string(i + 1) + " of " + std::to_string(count) +
                        " is cut short");
        }
        auto found = images.find(image.id);
        if (found == images.end()) {
            return fail("names image " + std::to_string(image.id) + ", which is missing");
        }
        // The decoded sides are wider than the stored byte because 256 does not fit in one.
        image.width = side(width);
        image.height = side(height);
        image.colorCount = colors;
        image.data = found->second->data;
        icon.images.push_back(std::move(image));
    }
    return icon;
}

}  // namespace tools::rc
