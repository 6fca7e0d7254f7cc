#pragma once
// A small JSON writer for the inspector's answers: objects, arrays, strings (UTF-8, escaped),
// numbers, booleans and null, written in order into one string. The caller opens and closes
// what it writes; commas are put in by the writer.
#include <cstdint>
#include <string>
#include <string_view>

namespace inspector {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next value inside an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const wchar_t* text);
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

    const std::string& text() const { return out_; }

private:
    void separate();
    void quoted(std::string_view text);

    std::string out_;
    // A value was written last: the next one needs a comma first.
    bool needComma_ = false;
};

// UTF-16 text as UTF-8.
std::string utf8(const wchar_t* text);

}  // namespace inspector
