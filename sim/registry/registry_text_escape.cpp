#include "sim/registry/registry_text_escape.h"

#include <cstdint>

namespace sim::registry {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUnitEscape(std::string& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(unit >> shift) & 0xF];
    }
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

void appendUtf16(std::u16string& text, char32_t point) {
    if (point < 0x10000) {
        text += static_cast<char16_t>(point);
    } else {
        point -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (point >> 10));
        text += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes one UTF-8 sequence at `line[*pos]`, refusing overlong forms, encoded surrogates, code
// points past U+10FFFF and cut-off sequences.
bool readUtf8(std::string_view line, std::size_t* pos, char32_t* point) {
    const auto lead = static_cast<unsigned char>(line[*pos]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return false;
    }
    if (line.size() - *pos < length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(line[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *pos += length;
    *point = value;
    return true;
}

}  // namespace

void appendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        switch (unit) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'"':
                out += "\\\"";
                continue;
            case u'\n':
                out += "\\n";
                continue;
            case u'\r':
                out += "\\r";
                continue;
            case u'\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (unit < 0x20 || unit == 0x7F) {
            appendUnitEscape(out, unit);
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUnitEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

bool readQuoted(std::string_view line, std::size_t* pos, std::u16string* text, std::string* error) {
    text->clear();
    std::size_t at = *pos + 1;  // past the opening quote
    while (true) {
        if (at >= line.size()) {
            *error = "unterminated quoted string";
            return false;
        }
        const char c = line[at];
        if (c == '"') {
            *pos = at + 1;
            return true;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            *error = "control character inside a quoted string (write it as \\uXXXX)";
            return false;
        }
        if (byte >= 0x80) {
            char32_t point = 0;
            if (!readUtf8(line, &at, &point)) {
                *error = "invalid UTF-8 inside a quoted string";
                return false;
            }
            appendUtf16(*text, point);
            continue;
        }
        if (c != '\\') {
            *text += static_cast<char16_t>(c);
            ++at;
            continue;
        }
        if (at + 1 >= line.size()) {
            *error = "unterminated quoted string";
            return false;
        }
        const char escaped = line[at + 1];
        at += 2;
        switch (escaped) {
            case '\\':
                *text += u'\\';
                break;
            case '"':
                *text += u'"';
                break;
            case 'n':
                *text += u'\n';
                break;
            case 'r':
                *text += u'\r';
                break;
            case 't':
                *text += u'\t';
                break;
            case 'u': {
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = at < line.size() ? hexValue(line[at]) : -1;
                    if (digit < 0) {
                        *error = "\\u must be followed by four hex digits";
                        return false;
                    }
                    unit = (unit << 4) | static_cast<std::uint32_t>(digit);
                    ++at;
                }
                *text += static_cast<char16_t>(unit);
                break;
            }
            default:
                *error = escaped > ' ' && escaped < 0x7F
                             ? std::string("unknown escape \\") + escaped + " in a quoted string"
                             : std::string("unknown escape in a quoted string");
                return false;
        }
    }
}

}  // namespace sim::registry
