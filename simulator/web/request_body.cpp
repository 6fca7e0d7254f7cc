/*
 * Parses a request's body into one JSON object and reads its fields by name with checks of type
 * and range. parse fills json_, and the read methods look only there; they share readField, which
 * settles whether the field is there and leaves its value to the check it is given. A read ends in
 * one of three ways: a failure with a message for the client, an empty optional for a field left
 * out, or the value. Fields nobody reads are not reported.
 */
#include "simulator/web/request_body.h"

namespace simulator::web {

namespace {

using host::Result;
using Json = nlohmann::json;

// The field judged by `check` (a Result<T> of the field's JSON); nothing when it is absent (or
// null) and not required.
template <class T, class Check>
Result<std::optional<T>> readField(const Json& body, const char* name, bool required, Check check) {
    // The order matters: operator[] on a const JSON object must not be given a name the object
    // lacks.
    if (!body.contains(name) || body[name].is_null()) {
        if (required) {
            return host::fail(std::string("\"") + name + "\" is missing");
        }
        return std::nullopt;
    }
    Result<T> value = check(body[name]);
    if (!value) {
        // Only the failure is passed on, as the two Result types differ.
        return value.failure();
    }
    return std::optional<T>(std::move(*value));
}

std::string quoted(const char* name) {
    return std::string("\"") + name + "\"";
}

}  // namespace

Result<void> RequestBody::parse(const std::string& text) {
    // Reset first, so that after a failed parse the reads find no fields, rather than those of an
    // earlier body.
    json_ = Json::object();
    if (text.size() > kMaxBytes) {
        return host::fail("the body is larger than " + std::to_string(kMaxBytes) + " bytes");
    }
    // A blank body counts as {}, so an input whose fields are all optional can be sent without
    // one; a required field is then reported as missing by its read.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return {};
    }
    // The false turns exceptions off: bad text comes back as a discarded value, tested next.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return host::fail("the body is no valid JSON");
    }
    // Text such as [1] or 5 is valid JSON but has no named fields to read.
    if (!parsed.is_object()) {
        return host::fail("the body must be a JSON object");
    }
    json_ = std::move(parsed);
    return {};
}

Result<std::optional<std::uint64_t>> RequestBody::readUnsigned(const char* name,
                                                               std::uint64_t lowest,
                                                               std::uint64_t highest,
                                                               bool required) const {
    return readField<std::uint64_t>(
        json_, name, required, [&](const Json& field) -> Result<std::uint64_t> {
            // Integers count whether the parser stored them signed or unsigned; 5.0 is a float and
            // is refused. The sign is tested before the unsigned read below, which would turn -1
            // into 18446744073709551615.
            if (!field.is_number_integer() ||
                (!field.is_number_unsigned() && field.get<std::int64_t>() < 0)) {
                return host::fail(quoted(name) + " must be a whole number from " +
                                  std::to_string(lowest) + " to " + std::to_string(highest));
            }
            const auto number = field.get<std::uint64_t>();
            if (number < lowest || number > highest) {
                return host::fail(quoted(name) + " must be from " + std::to_string(lowest) +
                                  " to " + std::to_string(highest) + ", not " +
                                  std::to_string(number));
            }
            return number;
        });
}

Result<std::optional<bool>> RequestBody::readBool(const char* name, bool required) const {
    return readField<bool>(json_, name, required, [&](const Json& field) -> Result<bool> {
        if (!field.is_boolean()) {
            return host::fail(quoted(name) + " must be true or false");
        }
        return field.get<bool>();
    });
}

Result<std::optional<std::string>> RequestBody::readString(const char* name, std::size_t longest,
                                                           bool required) const {
    return readField<std::string>(json_, name, required,
                                  [&](const Json& field) -> Result<std::string> {
                                      if (!field.is_string()) {
                                          return host::fail(quoted(name) + " must be a string");
                                      }
                                      std::string text = field.get<std::string>();
                                      // Counts bytes of UTF-8, not characters, and a text of
                                      // exactly `longest` bytes passes: with a limit of 8, eight
                                      // letters are taken and nine refused.
                                      if (text.size() > longest) {
                                          return host::fail(quoted(name) + " is longer than " +
                                                            std::to_string(longest) + " bytes");
                                      }
                                      return text;
                                  });
}

}  // namespace simulator::web
