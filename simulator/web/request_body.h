#pragma once
// Reading the fields of a request's JSON body with their types and ranges checked, so a bad
// request is refused before anything in the simulation is touched. Each reader gives the
// field's value, nothing for an optional field that is missing, or a failure that names the
// field: of the wrong type, out of range, or required and missing.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/result.h"

namespace simulator::web {

class RequestBody {
public:
    // The largest body taken; a larger one is refused whole.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // An empty body is an empty object; a failure says why the text is no JSON object.
    host::Result<void> parse(const std::string& text);
    const nlohmann::json& json() const { return json_; }

    host::Result<std::optional<std::uint64_t>> readUnsigned(const char* name, std::uint64_t lowest,
                                                            std::uint64_t highest,
                                                            bool required) const;
    host::Result<std::optional<bool>> readBool(const char* name, bool required) const;
    host::Result<std::optional<std::string>> readString(const char* name, std::size_t longest,
                                                        bool required) const;

private:
    nlohmann::json json_ = nlohmann::json::object();
};

// The first of the fields read that failed, in the order given; nothing when every one was read.
template <class... Fields>
std::optional<host::Failure> firstFailure(const Fields&... fields) {
    std::optional<host::Failure> first;
    ((first || fields ? void() : void(first = fields.failure())), ...);
    return first;
}

}  // namespace simulator::web
