#include "simulator/web/request_body.h"

namespace simulator::web {

namespace {

bool missing(const nlohmann::json& json, const char* name, bool required, std::string& error) {
    if (json.contains(name) && !json[name].is_null()) {
        return false;
    }
    if (required) {
        error = std::string("\"") + name + "\" is missing";
    }
    return true;
}

}  // namespace

bool RequestBody::parse(const std::string& text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the body is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        json_ = nlohmann::json::object();
        return true;
    }
    json_ = nlohmann::json::parse(text, nullptr, false);
    if (json_.is_discarded()) {
        error = "the body is no valid JSON";
        return false;
    }
    if (!json_.is_object()) {
        error = "the body must be a JSON object";
        return false;
    }
    return true;
}

bool RequestBody::readUnsigned(const char* name, std::uint64_t lowest, std::uint64_t highest,
                               bool required, std::optional<std::uint64_t>& value,
                               std::string& error) const {
    value.reset();
    if (missing(json_, name, required, error)) {
        return !required;
    }
    const nlohmann::json& field = json_[name];
    if (!field.is_number_integer() || (field.is_number_integer() && !field.is_number_unsigned() &&
                                       field.get<std::int64_t>() < 0)) {
        error = std::string("\"") + name + "\" must be a whole number from " +
                std::to_string(lowest) + " to " + std::to_string(highest);
        return false;
    }
    const std::uint64_t number = field.get<std::uint64_t>();
    if (number < lowest || number > highest) {
        error = std::string("\"") + name + "\" must be from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", not " + std::to_string(number);
        return false;
    }
    value = number;
    return true;
}

bool RequestBody::readBool(const char* name, bool required, std::optional<bool>& value,
                           std::string& error) const {
    value.reset();
    if (missing(json_, name, required, error)) {
        return !required;
    }
    if (!json_[name].is_boolean()) {
        error = std::string("\"") + name + "\" must be true or false";
        return false;
    }
    value = json_[name].get<bool>();
    return true;
}

bool RequestBody::readString(const char* name, std::size_t longest, bool required,
                             std::optional<std::string>& value, std::string& error) const {
    value.reset();
    if (missing(json_, name, required, error)) {
        return !required;
    }
    if (!json_[name].is_string()) {
        error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    std::string text = json_[name].get<std::string>();
    if (text.size() > longest) {
        error =
            std::string("\"") + name + "\" is longer than " + std::to_string(longest) + " bytes";
        return false;
    }
    value = std::move(text);
    return true;
}

}  // namespace simulator::web
