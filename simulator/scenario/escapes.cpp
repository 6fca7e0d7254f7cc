/*
 * Translates between raw bytes and the C escapes used in a scenario's quoted texts.
 * decodeEscapes() walks the text once, copying plain bytes and resolving each backslash in turn:
 * named escapes first, then octal, then hexadecimal. quoteText() is its inverse, and shownToken()
 * makes a token printable for messages; both write unprintable bytes with two hexadecimal digits.
 */
#include "simulator/scenario/escapes.h"

#include <cstdint>

namespace simulator {

namespace {

struct NamedEscape {
    char name;
    char byte;
};

constexpr NamedEscape kNamedEscapes[] = {
    {'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
    {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'},
};

// -1 marks a character that is no digit, which decodeEscapes() uses to end a hexadecimal escape.
int hexDigit(char c) {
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

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

}  // namespace

// `*bytes` is written only on success and `*error` only on failure, so a failed call leaves the
// caller's bytes as they were.
bool decodeEscapes(std::string_view raw, std::string* bytes, std::string* error) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Must come before the next character is read, which would lie past the end of the text.
        if (i == raw.size()) {
            *error = "a backslash ends the text; write \\\\ for a backslash";
            return false;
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
            // The first digit is already in `value`, so at most two more follow: `\1234` is the
            // byte 0123 and then a plain `4`.
            for (int digits = 1; digits < 3 && i < raw.size() && isOctal(raw[i]); ++digits) {
                value = value * 8 + static_cast<unsigned>(raw[i++] - '0');
            }
            // Only three digits can pass 0xFF, `\400` being 256, so the message can count on the
            // last three characters being the digits.
            if (value > 0xFF) {
                *error = "the octal escape \\" + std::string(raw.substr(i - 3, 3)) +
                         " is more than a byte (at most \\377)";
                return false;
            }
            out += static_cast<char>(value);
            continue;
        }
        if (name == 'x') {
            // Starting at -1 tells `\x` without a digit from `\x0`, whose value is 0.
            int value = -1;
            for (int digits = 0; digits < 2 && i < raw.size() && hexDigit(raw[i]) >= 0; ++digits) {
                value = (value < 0 ? 0 : value * 16) + hexDigit(raw[i++]);
            }
            if (value < 0) {
                *error = "\\x needs one or two hexadecimal digits";
                return false;
            }
            out += static_cast<char>(value);
            continue;
        }
        *error = std::string("unknown escape \\") + name +
                 "; known are \\r \\n \\t \\\\ \\\" \\xHH and the other C escapes";
        return false;
    }
    *bytes = std::move(out);
    return true;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string shownToken(std::string_view token) {
    constexpr std::size_t kShown = 60;
    std::string out;
    for (const char c : token.substr(0, kShown)) {
        // Made unsigned first: a plain char may be negative from 0x80 on, which would break both
        // the range test and the index into kHex.
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    // The limit counts bytes of the token, not of the output, where one byte can take four
    // characters.
    if (token.size() > kShown) {
        out += "...";
    }
    return token.starts_with('"') ? out : "\"" + out + "\"";
}

// The digits are always two, so a byte followed by text that looks like a digit reads back right:
// 0x01 and `2` become `\x012`, which decodes as `\x01` and `2`.
std::string quoteText(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                if (byte >= 0x20 && byte < 0x7F) {
                    out += c;
                } else {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace simulator
