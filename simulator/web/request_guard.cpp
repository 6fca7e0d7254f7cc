/*
 * Decides from a request's headers whether it may go on, and builds the error reply when it may
 * not. `refusal` runs the checks in turn, so the first that fails gives the answer. The Host and
 * Origin checks both rest on `namesThisServer`, which compares with the port held in `port_`;
 * until `setPort` stores a positive one, requests already fail at the Host check.
 */
#include "simulator/web/request_guard.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace simulator::web {

namespace {

constexpr int kHttpPort = 80;
constexpr std::string_view kOriginScheme = "http://";
// The names a browser on this machine may use for the loopback address it reached us at.
constexpr std::string_view kOwnNames[] = {"127.0.0.1", "localhost"};
constexpr std::string_view kJson = "application/json";

std::string lowered(std::string_view text) {
    std::string out(text);
    // `std::tolower` is undefined for negative values, so bytes above 127 must reach it as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into `text` and must not outlive it. In "  a b " the first kept character
// is at 2 and the last at 4, which gives the 3 characters "a b".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<std::string_view> header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    const auto found = request.headers.find(name);
    return std::string_view(found->second);
}

}  // namespace

std::optional<ApiReply> RequestGuard::refusal(const httplib::Request& request, bool changes) const {
    if (auto refused = checkHost(header(request, "Host"))) {
        return refused;
    }
    if (auto refused = checkOrigin(header(request, "Origin"))) {
        return refused;
    }
    if (changes) {
        return checkContentType(header(request, "Content-Type"));
    }
    return std::nullopt;
}

std::optional<ApiReply> RequestGuard::checkHost(std::optional<std::string_view> host) const {
    if (host && namesThisServer(trimmed(*host))) {
        return std::nullopt;
    }
    return ApiReply::error(
        421, "this server answers only as " + ownAddress() + ", not as " +
                 (host ? "\"" + std::string(*host) + "\"" : std::string("a request without Host")));
}

std::optional<ApiReply> RequestGuard::checkOrigin(std::optional<std::string_view> origin) const {
    if (!origin) {
        return std::nullopt;
    }
    const std::string text = lowered(trimmed(*origin));
    if (text.starts_with(kOriginScheme) &&
        namesThisServer(std::string_view(text).substr(kOriginScheme.size()))) {
        return std::nullopt;
    }
    return ApiReply::error(403, "requests from other pages are refused (this one came from " +
                                    std::string(*origin) + "); use the page at http://" +
                                    ownAddress() + "/");
}

std::optional<ApiReply> RequestGuard::checkContentType(std::optional<std::string_view> type) {
    if (type) {
        // Parameters are cut off: in "application/json; charset=utf-8" the semicolon is at 16,
        // leaving "application/json". Without one, `find` gives npos and the whole value is kept.
        const std::string_view media = trimmed(type->substr(0, type->find(';')));
        if (lowered(media) == kJson) {
            return std::nullopt;
        }
    }
    return ApiReply::error(
        415, "the body must be JSON sent with \"Content-Type: " + std::string(kJson) + "\"" +
                 (type ? ", not \"" + std::string(*type) + "\"" : ""));
}

bool RequestGuard::namesThisServer(std::string_view authority) const {
    const int port = port_.load();
    // Without this test, "localhost:0" would match before the port is known.
    if (port <= 0) {
        return false;
    }
    const std::string given = lowered(authority);
    for (const std::string_view name : kOwnNames) {
        const std::string withPort = std::string(name) + ":" + std::to_string(port);
        if (given == withPort || (port == kHttpPort && given == name)) {
            return true;
        }
    }
    return false;
}

std::string RequestGuard::ownAddress() const {
    return std::string(kOwnNames[0]) + ":" + std::to_string(port_.load());
}

}  // namespace simulator::web
