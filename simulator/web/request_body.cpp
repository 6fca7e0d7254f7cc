#include "simulator/web/request_body.h"

namespace simulator::web {

namespace {

using host::Result;

// Whether the field is absent (or null); a failure when it is absent and required.
Result<bool> missing(const nlohmann::json& json, const char* name, bool required) {
    if (json.contains(name) && !json[name].is_null()) {
        return false;
    }
    if (required) {
        return host::fail(std::string("\"") + name + "\" is missing");
    }
    return true;
}

}  // namespace

Result<void> RequestBody::parse(const std::string& text) {
    json_ = nlohmann::json::object();
    if (text.size() > kMaxBytes) {
        return host::fail("the body is larger than " + std::to_string(kMaxBytes) + " bytes");
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return {};
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return host::fail("the body is no valid JSON");
    }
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
    const Result<bool> absent = missing(json_, name, required);
    if (!absent) {
        return absent.failure();
    }
    if (*absent) {
        return std::nullopt;
    }
    const nlohmann::json& field = json_[name];
    if (!field.is_number_integer() ||
        (!field.is_number_unsigned() && field.get<std::int64_t>() < 0)) {
        return host::fail(std::string("\"") + name + "\" must be a whole number from " +
                          std::to_string(lowest) + " to " + std::to_string(highest));
    }
    const std::uint64_t number = field.get<std::uint64_t>();
    if (number < lowest || number > highest) {
        return host::fail(std::string("\"") + name + "\" must be from " + std::to_string(lowest) +
                          " to " + std::to_string(highest) + ", not " + std::to_string(number));
    }
    return number;
}

Result<std::optional<bool>> RequestBody::readBool(const char* name, bool required) const {
    const Result<bool> absent = missing(json_, name, required);
    if (!absent) {
        return absent.failure();
    }
    if (*absent) {
        return std::nullopt;
    }
    if (!json_[name].is_boolean()) {
        return host::fail(std::string("\"") + name + "\" must be true or false");
    }
    return json_[name].get<bool>();
}

Result<std::optional<std::string>> RequestBody::readString(const char* name, std::size_t longest,
                                                           bool required) const {
    const Result<bool> absent = missing(json_, name, required);
    if (!absent) {
        return absent.failure();
    }
    if (*absent) {
        return std::nullopt;
    }
    if (!json_[name].is_string()) {
        return host::fail(std::string("\"") + name + "\" must be a string");
    }
    std::string text = json_[name].get<std::string>();
    if (text.size() > longest) {
        return host::fail(std::string("\"") + name + "\" is longer than " +
                          std::to_string(longest) + " bytes");
    }
    return std::optional<std::string>(std::move(text));
}

}  // namespace simulator::web
