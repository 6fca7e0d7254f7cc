#pragma once
// Reading the fields of a request's JSON body with their types and ranges checked, so a bad
// request is refused before anything in the simulation is touched. Each reader returns false
// with `error` set for a field of the wrong type or out of range, or a required one missing;
// an optional field that is missing leaves `value` empty.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace simulator::web {

class RequestBody {
public:
    // The largest body taken; a larger one is refused whole.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // An empty body is an empty object. False with `error` set when the text is no JSON object.
    bool parse(const std::string& text, std::string& error);
    const nlohmann::json& json() const { return json_; }

    bool readUnsigned(const char* name, std::uint64_t lowest, std::uint64_t highest, bool required,
                      std::optional<std::uint64_t>& value, std::string& error) const;
    bool readBool(const char* name, bool required, std::optional<bool>& value,
                  std::string& error) const;
    bool readString(const char* name, std::size_t longest, bool required,
                    std::optional<std::string>& value, std::string& error) const;

private:
    nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace simulator::web
