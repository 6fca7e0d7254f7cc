#pragma once
// The page's side of the typed events (app.js, applyTyped), for the tests: the note's kept text
// and where it begins, rebuilt from the changes alone. Each character of a change's text is
// one byte of the note (U+0000 to U+00FF).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/text/utf.h"

namespace talvik::testing {

struct PageNote {
    std::uint64_t start = 0;
    std::string text;

    // False when the change is no typed event's data.
    bool apply(const std::string& event) {
        const nlohmann::json change = nlohmann::json::parse(event, nullptr, false);
        if (!change.is_object() || !change["from"].is_number_unsigned() ||
            !change["left"].is_number_unsigned() || !change["text"].is_string()) {
            return false;
        }
        std::string bytes;
        const std::string utf8 = change["text"];
        for (std::string_view rest = utf8; !rest.empty();) {
            const host::text::CodePoint point = host::text::firstCodePoint(rest);
            if (point.value > 0xFF) {
                return false;
            }
            bytes.push_back(static_cast<char>(point.value));
            rest.remove_prefix(point.length);
        }
        const std::uint64_t from = change["from"];
        const std::uint64_t left = change["left"];
        const bool joins = from >= start && from - start <= text.size();
        text = joins ? text.substr(0, from - start) + bytes : bytes;
        start = joins ? start : from;
        if (left > start) {
            text.erase(0, left - start);
            start = left;
        }
        return true;
    }
};

}  // namespace talvik::testing
