#pragma once
// One answer of the web API: a status, a body and its type. Errors are JSON objects
// {"error": "..."} with a 4xx status, in words a person reads.
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace simulator::web {

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // A file name: the browser saves the body as that file rather than showing it.
    std::string attachment{};

    // Texts from the simulation may hold bytes that are no UTF-8; they show as U+FFFD.
    static std::string jsonText(const nlohmann::ordered_json& json) {
        return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    static ApiReply json(const nlohmann::ordered_json& json) {
        return {.status = 200, .body = jsonText(json)};
    }
    static ApiReply ok() { return {.status = 200, .body = R"({"ok":true})"}; }
    static ApiReply error(int status, std::string_view message) {
        return {.status = status, .body = jsonText(nlohmann::ordered_json{{"error", message}})};
    }
    static ApiReply text(std::string body) {
        return {.status = 200, .body = std::move(body), .contentType = "text/plain; charset=utf-8"};
    }
};

}  // namespace simulator::web
