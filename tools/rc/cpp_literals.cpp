/*
 * Spells strings, resource names, bytes and 32-bit numbers as C++ source text for the emitter to
 * place in its tables.
 */
#include "tools/rc/cpp_literals.h"

#include <cstdio>

namespace tools::rc {

std::string u16Literal(std::u16string_view text) {
    std::string out = "std::u16string_view(u\"";
    bool afterHex = false;
    for (char16_t c : text) {
        const bool hexDigit =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        // The units 0xE9 and 'a' are written as "\xE9" u"a"; the compiler joins the two pieces
        // again after reading the escape.
        if (afterHex && hexDigit) {
            out += "\" u\"";  // a hex escape would swallow the digit
        }
        afterHex = false;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\x%X", static_cast<unsigned>(c));
            out += escape;
            afterHex = true;
        }
    }
    // The length is given in UTF-16 units, so a null inside the text does not cut the view short.
    return out + "\", " + std::to_string(text.size()) + ")";
}

std::string nameLiteral(const ResName& name) {
    if (name.isOrdinal) {
        return "platform::NameOrId(std::uint16_t{" + std::to_string(name.ordinal) + "})";
    }
    // Only an empty string name becomes {}; ordinal 0 has already been written as a number.
    if (name.name.empty()) {
        return "{}";
    }
    return "platform::NameOrId(" + u16Literal(name.name) + ")";
}

std::string byteList(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += (i % 24 == 0) ? "\n    " : " ";
        out += std::to_string(bytes[i]);
        out += ',';
    }
    return out + "\n";
}

std::string hex32(std::uint32_t value) {
    char text[16];
    // The text takes 11 characters and a null, which fits the buffer.
    std::snprintf(text, sizeof text, "0x%08Xu", value);
    return text;
}

}  // namespace tools::rc
