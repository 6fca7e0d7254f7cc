/*
 * Converts between bytes and padded text by packing three bytes, or four 6-bit values, into one
 * 24-bit group. Both directions work group by group, and only the last group may be short.
 */
#include "sim/ui/driver/base64.h"

namespace sim::ui {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= bytes[i + 2];
        }
        // The first two characters are always real, since one byte already reaches into the
        // second: the single byte 0x4D gives indices 19 and 16, so "TQ==".
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

bool Base64::decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
    // The output is emptied first, so a failed call leaves only the groups decoded before the bad
    // one. Empty text succeeds with no bytes.
    bytes.clear();
    if (text.size() % 4 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only at the very end: "xx==" or "xxx=".
        const int pad =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding places count as zero bits, which keeps the group at 24 bits. An equals sign
            // anywhere else reaches valueOf and fails as an unknown character.
            const int v = k >= 4 - static_cast<std::size_t>(pad) ? 0 : valueOf(text[i + k]);
            if (v < 0) {
                return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        // Each padding character drops one byte: "TQ==" has two and yields 0x4D alone.
        if (pad < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (pad < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return true;
}

}  // namespace sim::ui
