/*
 * Plain value types that gather the results of decoding, each owning its text and bytes, so a
 * module does not depend on the file buffer it came from. Dialogs hold their items and icons their
 * images by value, and ResModule groups the results by kind.
 */
#pragma once
// Everything one .res file carries, decoded: the owned counterpart of platform::ResourceTable,
// from which the generated tables are written.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/res_name.h"

namespace tools::rc {

// A ResName lets the class and the text each be an ordinal or a string; none() tells that neither
// was given.
struct DecodedItem {
    ResName windowClass;
    ResName text;
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::vector<std::uint8_t> creationData;
};

struct DecodedDialog {
    ResName id;
    bool extended = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    ResName menu;
    ResName windowClass;
    std::u16string caption;
    bool hasFont = false;
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;
    bool italic = false;
    std::uint8_t charset = 0;
    std::u16string face;
    std::vector<DecodedItem> items;
};

// The pixel rows are given as an offset and size within dib, not as a pointer, so copying or
// moving the struct keeps them valid.
struct DecodedBitmap {
    ResName id;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t stride = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::size_t pixelOffset = 0;         // of the pixel rows within `dib`
    std::size_t pixelSize = 0;
    std::vector<std::uint8_t> dib;
};

struct DecodedIconImage {
    std::uint16_t id = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t colorCount = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::vector<std::uint8_t> data;
};

struct DecodedIcon {
    ResName id;
    std::vector<DecodedIconImage> images;
};

// The type is kept beside the id because entries of different types share one list, where the same
// id may occur under two types.
struct DecodedCustom {
    ResName type;
    ResName id;
    std::vector<std::uint8_t> data;
};

struct ResModule {
    std::vector<DecodedDialog> dialogs;
    // Keyed by string id, in ascending order; an id whose string is empty has no entry.
    std::map<std::uint16_t, std::u16string> strings;
    std::vector<DecodedBitmap> bitmaps;
    std::vector<DecodedIcon> icons;
    std::vector<DecodedCustom> customs;
};

}  // namespace tools::rc
