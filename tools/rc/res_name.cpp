#include "tools/rc/res_name.h"

namespace tools::rc {

std::string describe(const ResName& name) {
    if (name.isOrdinal) {
        return std::to_string(name.ordinal);
    }
    std::string text = "\"";
    for (char16_t c : name.name) {
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return text + "\"";
}

}  // namespace tools::rc
