/*
 * Words a resource name for messages; quoting strings keeps the ordinal 137 distinct from the name
 * "137".
 */
#include "tools/rc/res_name.h"

#include "host/text/c_escapes.h"
#include "host/text/utf.h"

namespace tools::rc {

std::string describe(const ResName& name) {
    if (name.isOrdinal) {
        return std::to_string(name.ordinal);
    }
    return host::text::quoteText(host::text::utf8(name.name));
}

}  // namespace tools::rc
