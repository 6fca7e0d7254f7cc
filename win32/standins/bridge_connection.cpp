/*
 * Turns requests to a bridge server into blocking calls over one TCP socket. A caller in call()
 * sends its frame and sleeps on replied_, while the reader thread in readFrames() stores the reply
 * under state_ and wakes it. There is room for a single reply, so calls_ is held through the whole
 * exchange and is locked before state_. open() has to succeed before the first call().
 */
#include "win32/standins/bridge_connection.h"

#include <cstring>

#include "win32/backend/tcp_client.h"

namespace win32::standins {

namespace {

using simulator::bridges::FrameAssembler;
using simulator::bridges::FrameHeader;
using simulator::bridges::FrameReader;
using simulator::bridges::FrameWriter;
namespace wire = simulator::bridges::wire;

}  // namespace

std::optional<std::string> bridgeAddress(const wchar_t* libraryKey, const wchar_t* valueName) {
    wchar_t text[128] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, libraryKey, valueName, RRF_RT_REG_SZ, &type, text,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string address;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c > 0x7F) {
            return std::nullopt;
        }
        address += static_cast<char>(*c);
    }
    return address;
}

BridgeConnection* processConnection(
    BridgeConnection*& slot, const wchar_t* libraryKey, const wchar_t* valueName,
    const char* protocol, std::uint32_t mostFrame,
    std::function<void(std::uint16_t, const std::vector<std::uint8_t>&)> onEvent) {
    static std::mutex making;
    // One lock for every slot, held through the connect and the hellos, so racing first calls
    // share one connection. An event handler must not come back here: during open() the reader
    // would wait for this lock while open() waits for the reader.
    std::lock_guard lock(making);
    if (slot != nullptr) {
        return slot;
    }
    const auto address = bridgeAddress(libraryKey, valueName);
    if (!address) {
        return nullptr;
    }
    // Never destroyed: its thread may be reading until the process ends.
    auto* connection = new BridgeConnection(protocol, mostFrame, std::move(onEvent));
    if (!connection->open(*address)) {
        delete connection;
        return nullptr;
    }
    HMODULE self = nullptr;
    // The function's own address, passed in place of a module name, finds whichever module holds
    // this code. A failed open returns earlier and pins nothing.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&processConnection), &self);
    slot = connection;
    return slot;
}

BridgeConnection::BridgeConnection(const char* protocol, std::uint32_t mostFrame,
                                   EventHandler onEvent)
    : protocol_(protocol), mostFrame_(mostFrame), onEvent_(std::move(onEvent)) {}

BridgeConnection::~BridgeConnection() {
    close();
}

bool BridgeConnection::open(const std::string& address) {
    socket_ = win32::connectTcp(address);
    if (socket_ == INVALID_SOCKET) {
        return false;
    }
    {
        std::lock_guard lock(state_);
        // Set before the thread starts: a reader that ended at once clears open_, and setting it
        // afterwards would leave the wait below without an end.
        open_ = true;
    }
    reader_ = std::thread([this] { readFrames(); });
    // The server's hello comes first; ours answers it.
    {
        std::unique_lock lock(state_);
        replied_.wait(lock, [this] { return helloSeen_ || !open_; });
        if (!open_) {
            return false;
        }
    }
    return sendAll(simulator::bridges::helloFrame(protocol_));
}

bool BridgeConnection::isOpen() {
    std::lock_guard lock(state_);
    return open_;
}

void BridgeConnection::close() {
    // Comes before state_ is locked, because the reader takes that lock on its way out and could
    // not finish while it was held here.
    win32::closeTcp(socket_, reader_);
    std::lock_guard lock(state_);
    open_ = false;
}

bool BridgeConnection::sendAll(const std::vector<std::uint8_t>& bytes) {
    return win32::sendAll(socket_, bytes);
}

void BridgeConnection::readFrames() {
    FrameAssembler frames(mostFrame_);
    std::vector<std::uint8_t> buffer(16 * 1024);
    for (;;) {
        const int got = ::recv(socket_, reinterpret_cast<char*>(buffer.data()),
                               static_cast<int>(buffer.size()), 0);
        if (got <= 0) {
            break;
        }
        // One recv may bring part of a frame or several, so the assembler outlives each read and
        // the inner loop takes out the complete ones.
        frames.feed(std::span(buffer.data(), static_cast<std::size_t>(got)));
        FrameHeader header;
        std::span<const std::uint8_t> body;
        FrameAssembler::Next next;
        bool ended = false;
        while ((next = frames.next(header, body)) == FrameAssembler::Next::Frame) {
            if (header.kind == wire::Kind::kEvent) {
                // Runs on the reader thread without state_. The handler must not use call(), whose
                // reply only this thread could read.
                if (onEvent_) {
                    onEvent_(header.operation, std::vector<std::uint8_t>(body.begin(), body.end()));
                }
                continue;
            }
            std::lock_guard lock(state_);
            if (header.kind == wire::Kind::kHello) {
                helloSeen_ = true;
            } else if (header.kind == wire::Kind::kReply) {
                replyHeader_ = header;
                replyBody_.assign(body.begin(), body.end());
            } else {
                ended = true;  // a goodbye: the server closes
            }
            replied_.notify_all();
        }
        if (ended || next == FrameAssembler::Next::Malformed) {
            break;
        }
    }
    std::lock_guard lock(state_);
    open_ = false;
    replied_.notify_all();
}

std::optional<BridgeConnection::Reply> BridgeConnection::call(std::uint16_t operation,
                                                              const Arguments& arguments) {
    std::lock_guard turn(calls_);
    std::uint32_t sequence = 0;
    {
        std::lock_guard lock(state_);
        if (!open_) {
            return std::nullopt;
        }
        sequence = ++sequence_;
        // A reply left from the previous request would end the wait below at once.
        replyHeader_.reset();
    }
    FrameWriter request(wire::Kind::kRequest, operation, sequence);
    if (arguments) {
        arguments(request);
    }
    if (!sendAll(request.frame())) {
        return std::nullopt;
    }
    std::unique_lock lock(state_);
    replied_.wait(lock, [this] { return replyHeader_.has_value() || !open_; });
    // A reply that arrived just before the connection closed still counts, since the header is
    // tested and not open_.
    if (!replyHeader_ || replyHeader_->sequence != sequence) {
        return std::nullopt;
    }
    FrameReader reader(replyBody_);
    Reply reply;
    if (!reader.u32(reply.status) || !reader.u32(reply.result) || !reader.u32(reply.lastError)) {
        return std::nullopt;
    }
    // The three values read above take 12 bytes, so a 20-byte body leaves 8 bytes of outputs.
    reply.outputs.assign(replyBody_.begin() + 12, replyBody_.end());
    return reply;
}

}  // namespace win32::standins
