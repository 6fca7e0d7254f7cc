// The simulator's server as other programs on the machine meet it, with requests written byte
// for byte: pages of other sites cannot drive it, a wrong method or an oversized body is told
// what it did wrong, and many listening pages and half-sent requests do not keep an API call
// waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "simulator/web/event_stream.h"
#include "simulator/web/request_body.h"
#include "tests/simulator/web/raw_http.h"
#include "tests/simulator/web/web_fixture.h"

namespace {

using nlohmann::json;
using talvik::testing::RawConnection;
using namespace std::chrono_literals;

constexpr auto kAnswerLimit = 3000ms;
// The server lets a silent client go after this long in these tests.
constexpr auto kPatience = 500ms;

class WebServerTest : public talvik::testing::WebFixture {
protected:
    explicit WebServerTest(simulator::web::WebServerOptions options = {kPatience})
        : WebFixture(options) {}

    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

    // One request on a connection of its own; the answer's head and body.
    std::string ask(const std::string& request) {
        RawConnection connection(server_.port());
        EXPECT_TRUE(connection.connected());
        EXPECT_TRUE(connection.send(request));
        connection.awaitClose(kAnswerLimit);
        return connection.received();
    }

    // What a person could change through the API, to show that a refused request changed none.
    std::string devices() {
        json state = json::parse(client_->Get("/api/devices")->body);
        state.erase("time");
        return state.dump();
    }
};

std::string request(const std::string& method, const std::string& path,
                    const std::vector<std::string>& headers, const std::string& body) {
    std::string text = method + " " + path + " HTTP/1.1\r\n";
    for (const std::string& header : headers) {
        text += header + "\r\n";
    }
    if (!body.empty() || method == "POST") {
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + "Connection: close\r\n\r\n" + body;
}

struct GuardCase {
    const char* name;
    const char* method;
    // Headers; "{host}" stands for the server's own address ("127.0.0.1:port"), "{port}" for
    // its port.
    std::vector<std::string> headers;
    int status;
};

std::string filledIn(std::string text, const std::string& port) {
    for (const std::string word : {"{host}", "{port}"}) {
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) {
            text.replace(at, word.size(), word == "{host}" ? "127.0.0.1:" + port : port);
        }
    }
    return text;
}

TEST_F(WebServerTest, OtherSitesCannotDriveIt) {
    const std::string before = devices();
    const GuardCase cases[] = {
        {"a name rebound to this address",
         "POST",
         {"Host: attacker.example", "Content-Type: application/json"},
         421},
        {"a read through a rebound name", "GET", {"Host: attacker.example:{port}"}, 421},
        {"another local port",
         "POST",
         {"Host: {host}", "Content-Type: application/json", "Origin: http://127.0.0.1:1"},
         403},
        {"a page of another site",
         "POST",
         {"Host: {host}", "Content-Type: application/json", "Origin: https://attacker.example"},
         403},
        {"a page without an origin of its own",
         "POST",
         {"Host: {host}", "Content-Type: application/json", "Origin: null"},
         403},
        {"a read from another page", "GET", {"Host: {host}", "Origin: http://localhost:1"}, 403},
        {"a plain-text body, as a form sends it",
         "POST",
         {"Host: {host}", "Content-Type: text/plain"},
         415},
        {"a form's body",
         "POST",
         {"Host: {host}", "Content-Type: application/x-www-form-urlencoded"},
         415},
        {"a body of no type", "POST", {"Host: {host}"}, 415},
        {"no host at all", "POST", {"Content-Type: application/json"}, 421},
        // What the page itself and curl send.
        {"the page",
         "POST",
         {"Host: {host}", "Content-Type: application/json", "Origin: http://{host}"},
         200},
        {"the page by the name localhost",
         "POST",
         {"Host: localhost:{port}", "Content-Type: application/json; charset=utf-8",
          "Origin: http://LOCALHOST:{port}"},
         200},
        {"a script without an origin", "GET", {"Host: {host}"}, 200},
    };
    const std::string port = std::to_string(server_.port());
    for (const GuardCase& guard : cases) {
        std::vector<std::string> headers;
        for (const std::string& header : guard.headers) {
            headers.push_back(filledIn(header, port));
        }
        // Only the accepted ones may take the pod out; it goes back in after each.
        const bool posts = std::string(guard.method) == "POST";
        const std::string answer =
            ask(request(guard.method, posts ? "/api/handheld/pod" : "/api/devices", headers,
                        posts ? R"({"fitted":false})" : ""));
        EXPECT_EQ(RawConnection::status(answer), guard.status) << guard.name << ":\n" << answer;
        if (guard.status != 200) {
            EXPECT_NE(answer.find(R"({"error":")"), std::string::npos) << guard.name;
            EXPECT_EQ(devices(), before) << guard.name;
        }
        ASSERT_EQ(post("/api/handheld/pod", R"({"fitted":true})")->status, 200);
    }
}

TEST_F(WebServerTest, WrongMethodIsTheOneAnswerThatSaysSoAndNamesTheRightOne) {
    const struct {
        const char* method;
        const char* path;
        const char* allow;
    } cases[] = {
        {"DELETE", "/api/devices", "GET, HEAD"},
        {"POST", "/api/machines/handheld/snapshot", "GET, HEAD"},
        {"GET", "/api/handheld/pod", "POST"},
        {"PUT", "/api/cradle", "POST"},
        {"OPTIONS", "/api/handheld/card", "POST"},
        {"PATCH", "/", "GET, HEAD"},
        {"POST", "/api/events", "GET, HEAD"},
    };
    const std::string before = devices();
    for (const auto& wrong : cases) {
        const std::string answer = ask(request(
            wrong.method, wrong.path, {"Host: " + host(), "Content-Type: application/json"},
            std::string(wrong.method) == "GET" ? "" : R"({"fitted":false,"connected":false})"));
        EXPECT_EQ(RawConnection::status(answer), 405) << wrong.method << " " << wrong.path;
        EXPECT_EQ(RawConnection::header(answer, "Allow"), wrong.allow)
            << wrong.method << " " << wrong.path;
        EXPECT_NE(answer.find(R"({"error":")"), std::string::npos) << answer;
    }
    EXPECT_EQ(devices(), before);
    EXPECT_EQ(RawConnection::status(ask(request("GET", "/api/nothing", {"Host: " + host()}, ""))),
              404);
}

TEST_F(WebServerTest, BodyOverTheLimitNamesTheLimit) {
    const std::size_t limit = simulator::web::RequestBody::kMaxBytes;
    const std::string limitText = std::to_string(limit) + " bytes";
    const auto body = [](std::size_t size) {
        const std::string head = R"({"codeType":3,"data":")";
        return head + std::string(size - head.size() - 2, 'A') + "\"}";
    };
    const std::vector<std::string> asJson{"Host: " + host(), "Content-Type: application/json"};
    // At the limit the body is read and judged by its content; one byte more is refused whole,
    // whether the server or the body's reader sees it first.
    const std::string atLimit = ask(request("POST", "/api/handheld/barcode", asJson, body(limit)));
    EXPECT_EQ(RawConnection::status(atLimit), 400) << atLimit;
    EXPECT_NE(atLimit.find("\\\"data\\\" is longer than"), std::string::npos) << atLimit;
    for (const std::size_t size : {limit + 1, limit + 2, 4 * limit}) {
        const std::string answer =
            ask(request("POST", "/api/handheld/barcode", asJson, body(size)));
        EXPECT_EQ(RawConnection::status(answer), 413) << size;
        EXPECT_NE(answer.find(limitText), std::string::npos) << size << ": " << answer;
    }
}

// Pages listening on the event stream and clients that send half a request and stop each hold
// a connection; an API call is answered at once all the same.
TEST_F(WebServerTest, ListenersAndHalfSentRequestsDoNotHoldTheApiUp) {
    constexpr int kTabs = 16;
    constexpr int kHalfSent = 16;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kTabs; ++i) {
        auto& tab = held.emplace_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(tab->send(request("GET", "/api/events", {"Host: " + host()}, "")));
        const std::string head = tab->readHead(kAnswerLimit);
        ASSERT_EQ(RawConnection::status(head), 200) << "tab " << i << ": " << head;
    }
    for (int i = 0; i < kHalfSent; ++i) {
        auto& slow = held.emplace_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(slow->send("POST /api/handheld/pod HTTP/1.1\r\nHost: " + host() +
                               "\r\nContent-Length: 100\r\n"));
    }
    // Held up, the call would wait for a stream to end: never.
    httplib::Client quick("127.0.0.1", server_.port());
    quick.set_read_timeout(kAnswerLimit);
    const auto answer = quick.Get("/api/devices");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

TEST_F(WebServerTest, SilentClientIsLetGo) {
    RawConnection slow(server_.port());
    ASSERT_TRUE(slow.send("POST /api/handheld/pod HTTP/1.1\r\nHost: " + host() + "\r\n"));
    // Closed after the server's patience, well within the bounded wait.
    EXPECT_TRUE(slow.awaitClose(kPatience * 6));
}

TEST_F(WebServerTest, ListenersBeyondTheMostAreRefusedInWords) {
    std::vector<std::unique_ptr<RawConnection>> tabs;
    for (std::size_t i = 0; i < simulator::web::EventStream::kMostListeners; ++i) {
        auto& tab = tabs.emplace_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(tab->send(request("GET", "/api/events", {"Host: " + host()}, "")));
        ASSERT_EQ(RawConnection::status(tab->readHead(kAnswerLimit)), 200) << "tab " << i;
    }
    const std::string refused = ask(request("GET", "/api/events", {"Host: " + host()}, ""));
    EXPECT_EQ(RawConnection::status(refused), 503) << refused;
    EXPECT_NE(refused.find("close one"), std::string::npos) << refused;
    // A tab closed makes room for the next.
    tabs.pop_back();
    const auto giveUp = std::chrono::steady_clock::now() + kAnswerLimit;
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < giveUp) {
        RawConnection again(server_.port());
        again.send(request("GET", "/api/events", {"Host: " + host()}, ""));
        status = RawConnection::status(again.readHead(kAnswerLimit));
    }
    EXPECT_EQ(status, 200);
}

// A server whose bounds the tests can reach quickly: a request must arrive whole within
// kDeadline, and kMost connections are served at once.
constexpr auto kDeadline = 400ms;
constexpr std::size_t kMost = 8;

class BoundedServerTest : public WebServerTest {
protected:
    BoundedServerTest() : WebServerTest({kPatience, kDeadline, kMost}) {}
};

// One byte every 100 ms never lets the patience run out; the request deadline ends it all the
// same, with a 408 that names it.
TEST_F(BoundedServerTest, TricklingClientIsLetGoAtTheRequestDeadline) {
    RawConnection slow(server_.port());
    const std::string head = "GET /api/devices HTTP/1.1\r\nHost: " + host() +
                             "\r\nX-Padding: " + std::string(100, 'a') + "\r\n\r\n";
    const auto begun = std::chrono::steady_clock::now();
    const auto answered = [](const std::string& got) { return !got.empty(); };
    for (std::size_t at = 0; at < head.size() && slow.received().empty(); ++at) {
        if (!slow.send(head.substr(at, 1)) ||
            std::chrono::steady_clock::now() - begun > 4 * kDeadline) {
            break;
        }
        slow.readUntil(answered, 100ms);  // the pause between two bytes
    }
    ASSERT_TRUE(slow.awaitClose(kAnswerLimit));
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_EQ(RawConnection::status(slow.received()), 408) << slow.received();
    EXPECT_NE(slow.received().find("within 400 ms"), std::string::npos) << slow.received();
    EXPECT_GE(took, kDeadline);
    EXPECT_LT(took, kDeadline + 300ms);
}

// The most connections are held by clients that send half a request; the next is answered 503
// at once rather than left waiting for one of them, and once they are gone a request is served.
TEST_F(BoundedServerTest, ConnectionsBeyondTheMostAreRefusedAtOnce) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (std::size_t i = 0; i < kMost; ++i) {
        auto& slow = held.emplace_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(slow->send("GET /api/devices HTTP/1.1\r\nHost: " + host() + "\r\n"));
        // One at a time: the listener's queue of connections not yet taken is short.
        ASSERT_TRUE(server_.awaitConnections(i + 1, kAnswerLimit));
    }
    const auto asked = std::chrono::steady_clock::now();
    const std::string refused = ask(request("GET", "/api/devices", {"Host: " + host()}, ""));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kDeadline / 2);
    EXPECT_EQ(RawConnection::status(refused), 503) << refused;
    EXPECT_EQ(RawConnection::header(refused, "Retry-After"), "5") << refused;
    EXPECT_NE(refused.find("already serves 8 connections"), std::string::npos) << refused;
    held.clear();
    ASSERT_TRUE(server_.awaitConnections(0, kAnswerLimit));
    EXPECT_EQ(RawConnection::status(ask(request("GET", "/api/devices", {"Host: " + host()}, ""))),
              200);
}

// A listener that reads nothing fills its socket; publishing goes on at once all the same, the
// hub stays within its bound, and the server lets the listener go after its patience.
TEST_F(WebServerTest, ListenerThatNeverReadsHoldsNothingUp) {
    RawConnection deaf(server_.port(), 4096);
    ASSERT_TRUE(deaf.send(request("GET", "/api/events", {"Host: " + host()}, "")));
    ASSERT_EQ(RawConnection::status(deaf.readHead(kAnswerLimit)), 200);
    const std::string large(64 * 1024, 'x');
    const auto begun = std::chrono::steady_clock::now();
    for (int i = 0; i < 400; ++i) {  // 25 MiB, far more than any socket buffer
        events_.publish("debug", large);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begun, kPatience);
    EXPECT_LE(events_.keptBytes(), simulator::web::EventHub::kKeptBytes);
    EXPECT_TRUE(server_.awaitConnections(0, kPatience * 6));
}

}  // namespace
