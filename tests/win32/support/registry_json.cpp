/*
 * Brings registry values from two sources, the simulation's store and the inspector's dump, to one
 * JSON form so that tests can compare them directly. valueJson decodes a stored value's bytes by
 * its type, and both lists are sorted by name without regard to case, so the order of storage does
 * not matter. A missing key and a key with no values both give an empty array.
 */
#include "tests/win32/support/registry_json.h"

#include <algorithm>
#include <cstring>

#include "host/text/utf.h"

namespace talvik::wine {

namespace {

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;
constexpr std::uint32_t kRegQword = 11;

std::string lower(std::string text) {
    // The unsigned char parameter matters: UTF-8 bytes above 127 could be negative as char, which
    // tolower does not accept.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

nlohmann::json sortedByName(nlohmann::json values) {
    std::sort(values.begin(), values.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return lower(a["name"].get<std::string>()) < lower(b["name"].get<std::string>());
    });
    return values;
}

// Reads little-endian pairs; an odd last byte is dropped, so 41 00 42 gives "A".
std::u16string wideText(const std::vector<std::uint8_t>& data, std::size_t from, std::size_t to) {
    std::u16string text;
    for (std::size_t i = from; i + 1 < to; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    return text;
}

}  // namespace

nlohmann::json valueJson(const sim::registry::RegistryValue& value) {
    nlohmann::json out = {{"name", host::text::utf8(value.name)}, {"type", value.type}};
    const std::vector<std::uint8_t>& data = value.data;
    // A number whose data has the wrong size falls through to the hex form at the end, so its
    // bytes still show in a comparison.
    if (value.type == kRegDword && data.size() == 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, data.data(), 4);
        out["value"] = v;
    } else if (value.type == kRegQword && data.size() == 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, data.data(), 8);
        // Signed, so values from 2^63 up come out negative.
        out["value"] = static_cast<std::int64_t>(v);
    } else if (value.type == kRegSz || value.type == kRegExpandSz) {
        std::u16string text = wideText(data, 0, data.size());
        // Strips all closing nulls, so text stored with or without a terminator compares equal;
        // nulls inside the text stay.
        while (!text.empty() && text.back() == u'\0') {
            text.pop_back();
        }
        out["value"] = host::text::utf8(text);
    } else if (value.type == kRegMultiSz) {
        nlohmann::json items = nlohmann::json::array();
        const std::u16string all = wideText(data, 0, data.size());
        std::size_t at = 0;
        // An empty string ends the list: a, null, b, null, null gives "a" at 0 and "b" at 2, then
        // stops at 4. The min lets a last string without its null run to the end of the data.
        while (at < all.size() && all[at] != u'\0') {
            const std::size_t end = std::min(all.find(u'\0', at), all.size());
            items.push_back(host::text::utf8(all.substr(at, end - at)));
            at = end + 1;
        }
        out["value"] = items;
    } else {
        static const char kDigits[] = "0123456789abcdef";
        std::string hex;
        // Two digits a byte, high half first: 0x1f becomes "1f".
        for (const std::uint8_t b : data) {
            hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
        }
        out["value"] = hex;
    }
    return out;
}

nlohmann::json simulatedValues(const sim::registry::RegistryStore& registry,
                               sim::registry::RegistryRoot root, std::u16string_view path) {
    nlohmann::json values = nlohmann::json::array();
    if (registry.keyExists(root, path)) {
        for (const sim::registry::RegistryValue& value : registry.values(root, path)) {
            values.push_back(valueJson(value));
        }
    }
    return sortedByName(values);
}

nlohmann::json dumpedValues(const nlohmann::json& key) {
    // A failed inspector call leaves null JSON, which also lands here.
    if (!key.is_object() || !key.contains("values")) {
        return nlohmann::json::array();
    }
    return sortedByName(key["values"]);
}

nlohmann::json dumpedValue(const nlohmann::json& key, const std::string& name) {
    for (const nlohmann::json& value : dumpedValues(key)) {
        if (lower(value["name"].get<std::string>()) == lower(name)) {
            return value["value"];
        }
    }
    // Null marks an absent value, as distinct from an empty string.
    return nullptr;
}

}  // namespace talvik::wine
