/*
 * Turns escaped text into bytes and bytes back into quoted text, each in one pass from left to
 * right. Both directions look names up in small tables, and the table for writing is a subset of
 * the one for reading, so decodeEscapes knows each name that quoteText writes. Reading tries the
 * named escapes first, then octal, then hexadecimal, and a failure discards the bytes gathered so
 * far.
 */
#include "host/text/c_escapes.h"

#include "host/text/hex.h"

namespace host::text {

namespace {

struct NamedEscape {
    char name;
    char byte;
};

constexpr NamedEscape kNamedEscapes[] = {
    {'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
    {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'},
};

// The escapes quoteText writes by name; every other byte outside printable ASCII goes as \xHH.
constexpr NamedEscape kQuotedByName[] = {
    {'r', '\r'}, {'n', '\n'}, {'t', '\t'}, {'\\', '\\'}, {'"', '"'},
};

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

bool isPrintable(std::uint8_t byte) {
    return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

Result<std::string> decodeEscapes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Without this check a backslash in last place would make the next read go past the end of
        // the view.
        if (i == raw.size()) {
            return fail("a backslash ends the text; write \\\\ for a backslash");
        }
        const char name = raw[i++];
        bool known = false;
        for (const NamedEscape& escape : kNamedEscapes) {
            if (escape.name == name) {
                out += escape.byte;
                known = true;
                break;
            }
        }
        if (known) {
            continue;
        }
        if (isOctal(name)) {
            unsigned value = static_cast<unsigned>(name - '0');
            // The first digit is already in value, so at most two more are taken. \101 runs
            // through 1, 8 and 65, which is 'A'; in \1018 the 8 stays ordinary text.
            for (int digits = 1; digits < 3 && i < raw.size() && isOctal(raw[i]); ++digits) {
                value = value * 8 + static_cast<unsigned>(raw[i++] - '0');
            }
            // Two octal digits reach 63 at most, so only a three-digit escape gets here, and the
            // three characters before i are exactly its digits: \400 gives 256.
            if (value > 0xFF) {
                return fail("the octal escape \\" + std::string(raw.substr(i - 3, 3)) +
                            " is more than a byte (at most \\377)");
            }
            out += static_cast<char>(value);
            continue;
        }
        if (name == 'x') {
            // -1 means that no digit has been read yet, which keeps \x without digits apart from
            // \x0. For \x1B the value goes from 1 to 16 + 11 = 27.
            int value = -1;
            for (int digits = 0; digits < 2 && i < raw.size() && hexDigitValue(raw[i]) >= 0;
                 ++digits) {
                value = (value < 0 ? 0 : value * 16) + hexDigitValue(raw[i++]);
            }
            if (value < 0) {
                return fail("\\x needs one or two hexadecimal digits");
            }
            out += static_cast<char>(value);
            continue;
        }
        return fail(std::string("unknown escape \\") + name +
                    "; known are \\r \\n \\t \\\\ \\\" \\xHH and the other C escapes");
    }
    return out;
}

void appendByteEscape(std::string& out, std::uint8_t byte) {
    out += "\\x";
    appendHex(out, byte, 2);
}

std::string quoteText(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const NamedEscape* named = nullptr;
        for (const NamedEscape& escape : kQuotedByName) {
            if (escape.byte == c) {
                named = &escape;
                break;
            }
        }
        const auto byte = static_cast<std::uint8_t>(c);
        // The table goes before the printable test because the quote and the backslash are
        // printable too: written bare, they would end the text early or start an escape.
        if (named != nullptr) {
            out += '\\';
            out += named->name;
        } else if (isPrintable(byte)) {
            out += c;
        } else {
            appendByteEscape(out, byte);
        }
    }
    out += '"';
    return out;
}

}  // namespace host::text
