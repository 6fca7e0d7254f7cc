/*
 * Builds JSON text by appending to one string, with a single flag deciding where commas go.
 * Finished values and closing brackets set the flag; separate(), called before a value, key or
 * opening bracket, turns it into a comma and clears it. Nesting is not tracked, so calls must come
 * in valid JSON order.
 */
#include "tests/win32/inspector/json_writer.h"

#include <windows.h>

#include <cstdio>

namespace inspector {

std::string utf8(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') {
        return {};
    }
    // Length -1 makes the count include the terminator: "ab" gives 3, and the final resize drops
    // it to 2. A failed conversion gives 0 and ends as an empty string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0));
    return out;
}

void JsonWriter::separate() {
    if (needComma_) {
        out_ += ',';
    }
    needComma_ = false;
}

void JsonWriter::quoted(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                    out_ += escaped;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

// Leaves the flag cleared, so the value follows the colon directly. In {"a":1,"b":2} the 1 sets
// it, and key "b" spends it on the comma.
JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    quoted(name);
    out_ += ':';
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    quoted(text);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(const wchar_t* text) {
    return value(utf8(text));
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    needComma_ = true;
    return *this;
}

}  // namespace inspector
