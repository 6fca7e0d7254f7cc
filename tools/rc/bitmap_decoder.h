#pragma once
// Decodes a bitmap resource: a device-independent bitmap without its file header, that is an
// info header of 40 bytes or more, the palette, and the pixel rows. Uncompressed bitmaps of
// 1, 4, 8, 16, 24 and 32 bits per pixel are taken; compressed ones and the old 12-byte header
// are refused, as is any bitmap whose rows do not fit in the resource.
#include "host/result.h"
#include "tools/rc/res_entry.h"
#include "tools/rc/res_module.h"

namespace tools::rc {

class BitmapDecoder {
public:
    static host::Result<DecodedBitmap> decode(const ResEntry& entry);
};

}  // namespace tools::rc
