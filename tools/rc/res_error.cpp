/*
 * Builds the failures the reader and decoders return, each led by a hexadecimal offset; inResource
 * takes it from the entry's own header position, so both wordings count from the start of the
 * file.
 */
#include "tools/rc/res_error.h"

#include <cstdio>

namespace tools::rc {

host::Failure atOffset(std::size_t offset, const std::string& reason) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "offset 0x%zX: ", offset);
    return host::fail(prefix + reason);
}

host::Failure inResource(const ResEntry& entry, const std::string& kind,
                         const std::string& reason) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "offset 0x%zX, ", entry.offset);
    return host::fail(prefix + kind + " " + describe(entry.name) + ": " + reason);
}

}  // namespace tools::rc
