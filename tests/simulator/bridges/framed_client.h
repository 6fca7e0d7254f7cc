/*
 * Speaks the client's side of the framed protocols over a test socket, building and reading every
 * byte by hand. Body collects a frame's values, FramedClient::frame() puts the header in front,
 * next() cuts one whole frame off the received bytes, and Values reads its body back in order.
 * greet() has to come before the first call(), because the server's hello is waiting ahead of any
 * reply. call() then sends one request at a time and reads until the matching reply, storing
 * events and a goodbye met on the way.
 */
#pragma once
// A client of the framed protocols written for the tests from bridge_protocol.h alone (it
// shares no code with the server's codec, so a fault on either side shows): hellos, requests
// with hand-built arguments, replies, events and goodbyes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/bridges/bridge_protocol.h"
#include "tests/simulator/bridges/bridge_harness.h"

namespace simulator::bridges::testing {

// Little-endian values for a frame's body.
class Body {
public:
    Body& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Body& u16(std::uint16_t v) { return put(v, 2); }
    Body& u32(std::uint32_t v) { return put(v, 4); }
    Body& u64(std::uint64_t v) { return put(v, 8); }
    // The count is in UTF-16 units, not bytes, and no terminator is sent: "A" becomes 01 00 41 00.
    Body& text(std::u16string_view t) {
        u16(static_cast<std::uint16_t>(t.size()));
        for (char16_t c : t) {
            u16(c);
        }
        return *this;
    }
    Body& none() { return u16(wire::kNoText); }
    // Unlike text(), the count here has 32 bits and is in bytes.
    Body& data(const std::vector<std::uint8_t>& d) {
        u32(static_cast<std::uint32_t>(d.size()));
        bytes.insert(bytes.end(), d.begin(), d.end());
        return *this;
    }
    // Open to all, so that frame() can append one body to another.
    std::vector<std::uint8_t> bytes;

private:
    // Sends the low n bytes, lowest first: 0x1234 with n of 2 gives 34 12.
    Body& put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
};

// Reads values back out of a received body; a short body reads as zeros and sets `shortBody`.
class Values {
public:
    explicit Values(std::vector<std::uint8_t> b) : bytes_(std::move(b)) {}
    // A value cut short gives zero, not the part that was there: asked for four bytes with two
    // left, it uses up both, sets shortBody and returns 0. Reads after that give 0 as well. n may
    // be at most 8, the bytes in the result.
    std::uint64_t take(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at_ >= bytes_.size()) {
                shortBody = true;
                return 0;
            }
            v |= std::uint64_t{bytes_[at_++]} << (8 * i);
        }
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint64_t u64() { return take(8); }
    std::u16string text() {
        const auto n = static_cast<std::uint16_t>(take(2));
        std::u16string t;
        for (int i = 0; i < n; ++i) {
            t += static_cast<char16_t>(take(2));
        }
        return t;
    }
    // The count is read first and the bytes one at a time, so missing bytes come out as zeros and
    // set shortBody.
    std::vector<std::uint8_t> data() {
        const auto n = u32();
        std::vector<std::uint8_t> d;
        for (std::uint32_t i = 0; i < n; ++i) {
            d.push_back(u8());
        }
        return d;
    }
    bool done() const { return at_ == bytes_.size(); }
    bool shortBody = false;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct Frame {
    wire::Kind kind{};
    std::uint16_t operation = 0;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> body;
};

// status is the bridge's verdict on the request, while result and lastError belong to the call it
// carried out. A call can fail with a status of kDone.
struct Reply {
    std::uint32_t status = 0;
    std::uint32_t result = 0;
    std::uint32_t lastError = 0;
    // Holds what follows the first twelve bytes of the reply, so reading starts at the call's
    // first output.
    Values outputs{{}};
};

class FramedClient {
public:
    explicit FramedClient(int port) : socket_(port) {}

    TestClient& socket() { return socket_; }

    // The length counts what comes after its own four bytes: kind, operation and sequence, seven
    // bytes together, and then the body. A body of 3 bytes gives a length of 10 and a frame of 14.
    static std::vector<std::uint8_t> frame(wire::Kind kind, std::uint16_t operation,
                                           std::uint32_t sequence, const Body& body) {
        Body all;
        all.u32(static_cast<std::uint32_t>(wire::kHeaderBytes + body.bytes.size()))
            .u8(static_cast<std::uint8_t>(kind))
            .u16(operation)
            .u32(sequence);
        all.bytes.insert(all.bytes.end(), body.bytes.begin(), body.bytes.end());
        return all.bytes;
    }

    // The next frame from the server; nothing when none comes whole within the wait.
    std::optional<Frame> next() {
        const auto& got = socket_.readUntil([](const std::vector<std::uint8_t>& b) {
            if (b.size() < 4) {
                return false;
            }
            // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more
            // moved up by 24 would not fit a signed int.
            const std::uint32_t length = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
            return b.size() >= 4 + std::size_t{length};
        });
        // The wait can end without a whole frame, so the size is checked again here before any
        // header byte is read, and once more against the length below.
        if (got.size() < 4 + wire::kHeaderBytes) {
            return std::nullopt;
        }
        const std::uint32_t length =
            got[0] | (got[1] << 8) | (got[2] << 16) | (std::uint32_t{got[3]} << 24);
        if (got.size() < 4 + std::size_t{length}) {
            return std::nullopt;
        }
        Frame f;
        f.kind = static_cast<wire::Kind>(got[4]);
        f.operation = static_cast<std::uint16_t>(got[5] | (got[6] << 8));
        f.sequence = got[7] | (got[8] << 8) | (got[9] << 16) | (std::uint32_t{got[10]} << 24);
        f.body.assign(got.begin() + 11, got.begin() + 4 + length);
        // Takes off just this frame. Bytes of a following frame that arrived with it stay for the
        // next call.
        socket_.consume(4 + length);
        return f;
    }

    // Reads the server's hello and answers it with `name` (the server's own by default).
    bool greet(std::string_view name = {}, std::uint16_t version = wire::kVersion) {
        const auto hello = next();
        // Three bytes are the least a hello can have: two of version and one for the length of the
        // name, which starts right after them.
        if (!hello || hello->kind != wire::Kind::kHello || hello->body.size() < 3) {
            return false;
        }
        serverName = std::string(hello->body.begin() + 3, hello->body.end());
        const std::string answer = name.empty() ? serverName : std::string(name);
        Body body;
        body.u16(version).u8(static_cast<std::uint8_t>(answer.size()));
        for (char c : answer) {
            body.u8(static_cast<std::uint8_t>(c));
        }
        // True means that the answer was sent, not that the server accepted it.
        return socket_.send(frame(wire::Kind::kHello, 0, 0, body));
    }

    // Sends a request and waits for its reply, keeping the events that come first.
    std::optional<Reply> call(std::uint16_t operation, const Body& arguments = {}) {
        // Counted up before use, so requests start at 1 and the hello keeps 0.
        const std::uint32_t sequence = ++sequence_;
        if (!socket_.send(frame(wire::Kind::kRequest, operation, sequence, arguments))) {
            return std::nullopt;
        }
        for (;;) {
            auto f = next();
            if (!f) {
                return std::nullopt;
            }
            if (f->kind == wire::Kind::kEvent) {
                events.push_back(*f);
                continue;
            }
            if (f->kind == wire::Kind::kGoodbye) {
                goodbye = *f;
                return std::nullopt;
            }
            // Only one request is open at a time, so a reply with another sequence or operation is
            // an error and not an answer to wait past.
            if (f->kind != wire::Kind::kReply || f->sequence != sequence ||
                f->operation != operation) {
                return std::nullopt;
            }
            Values values(f->body);
            Reply r;
            r.status = values.u32();
            r.result = values.u32();
            r.lastError = values.u32();
            // The limit keeps the start inside the body when a reply is shorter than its twelve
            // fixed bytes; the outputs are then empty.
            std::vector<std::uint8_t> rest(f->body.begin() + std::min<std::size_t>(12, f->body.size()),
                                           f->body.end());
            r.outputs = Values(std::move(rest));
            return r;
        }
    }

    // The reason of the goodbye the server sent before closing, once it has.
    std::optional<std::uint32_t> goodbyeReason() {
        // A goodbye that call() has already met is used as it is. Otherwise frames are read and
        // dropped, events included, until one turns up or nothing more comes.
        if (!goodbye) {
            while (auto f = next()) {
                if (f->kind == wire::Kind::kGoodbye) {
                    goodbye = *f;
                    break;
                }
            }
        }
        if (!goodbye) {
            return std::nullopt;
        }
        return Values(goodbye->body).u32();
    }

    std::string serverName;
    std::vector<Frame> events;
    std::optional<Frame> goodbye;

private:
    TestClient socket_;
    std::uint32_t sequence_ = 0;
};

}  // namespace simulator::bridges::testing
