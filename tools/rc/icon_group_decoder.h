#pragma once
// Decodes an icon group: a directory of the images of one icon (sizes, colours and the number
// of each image's own icon resource), joined with those image resources. A group naming an
// image that is not in the file is refused.
#include <cstdint>
#include <map>
#include "host/result.h"
#include "tools/rc/res_entry.h"
#include "tools/rc/res_module.h"

namespace tools::rc {

class IconGroupDecoder {
public:
    // `images` maps the number of each icon image resource to its entry.
    static host::Result<DecodedIcon> decode(const ResEntry& entry,
                                            const std::map<std::uint16_t, const ResEntry*>& images);
};

}  // namespace tools::rc
