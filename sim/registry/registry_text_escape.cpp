/*
 * Turns UTF-16 text into a quoted, escaped UTF-8 string and back. appendQuoted picks a spelling
 * for each code unit or surrogate pair, and readQuoted undoes it, going by bytes rather than code
 * units. The two must be changed together: whatever the reader refuses raw has to be escaped by
 * the writer.
 */
#include "sim/registry/registry_text_escape.h"

#include <cstdint>

#include "host/text/hex.h"
#include "host/text/utf.h"

namespace sim::registry {

namespace {

void appendUnitEscape(std::string& out, char16_t unit) {
    out += "\\u";
    host::text::appendHex(out, unit, 4, host::text::HexCase::Lower);
}

}  // namespace

void appendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        switch (unit) {
            case u'\\':
                out += "\\\\";
                // Inside the switch, continue moves on to the next unit of the loop; only the
                // default case reaches the checks below.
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
            continue;
        }
        const host::text::CodePoint point = host::text::firstCodePoint(text.substr(i));
        if (point.wellFormed) {
            host::text::appendUtf8(out, point.value);
            // The loop's own ++i covers one unit, so a surrogate pair of length 2 adds just 1
            // here.
            i += point.length - 1;
        } else {
            appendUnitEscape(out, unit);  // a surrogate without its partner
        }
    }
    out += '"';
}

// `*pos` is written only on success, so after a fault it still points at the opening quote.
host::Result<std::u16string> readQuoted(std::string_view line, std::size_t* pos) {
    std::u16string text;
    std::size_t at = *pos + 1;  // past the opening quote
    while (true) {
        if (at >= line.size()) {
            return host::fail("unterminated quoted string");
        }
        const char c = line[at];
        if (c == '"') {
            *pos = at + 1;
            return text;
        }
        // A plain char may be signed, and bytes from 0x80 up would then pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return host::fail("control character inside a quoted string (write it as \\uXXXX)");
        }
        if (byte >= 0x80) {
            const host::text::CodePoint point = host::text::firstCodePoint(line.substr(at));
            if (!point.wellFormed) {
                return host::fail("invalid UTF-8 inside a quoted string");
            }
            host::text::appendUtf16(text, point.value);
            at += point.length;
            continue;
        }
        if (c != '\\') {
            text += static_cast<char16_t>(c);
            ++at;
            continue;
        }
        if (at + 1 >= line.size()) {
            return host::fail("unterminated quoted string");
        }
        const char escaped = line[at + 1];
        at += 2;
        switch (escaped) {
            case '\\':
                text += u'\\';
                break;
            case '"':
                text += u'"';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                std::uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    // The line's end counts as a bad digit, which keeps the read within the line.
                    const int digit = at < line.size() ? host::text::hexDigitValue(line[at]) : -1;
                    if (digit < 0) {
                        return host::fail("\\u must be followed by four hex digits");
                    }
                    unit = (unit << 4) | static_cast<std::uint32_t>(digit);
                    ++at;
                }
                text += static_cast<char16_t>(unit);
                break;
            }
            default:
                return host::fail(escaped > ' ' && escaped < 0x7F
                                      ? std::string("unknown escape \\") + escaped +
                                            " in a quoted string"
                                      : std::string("unknown escape in a quoted string"));
        }
    }
}

}  // namespace sim::registry
