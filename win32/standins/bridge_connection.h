#pragma once
// A stand-in library's connection to one of the simulator's framed bridges (the cradle link for
// RAPI.dll, the device connection for QXAPI.dll; simulator/bridges/bridge_protocol.h), when the
// registry of the machine names its address: HKEY_LOCAL_MACHINE "Software\TalvikKit\<library>",
// a string value with "127.0.0.1:N", the address talvik-sim prints for the bridge.
//
// One connection a process, opened by the first call that needs it and kept for the process's
// life (the library pins itself in the process once it has one, since the connection's thread
// runs its code). Calls from every thread take turns, one request at a time; that thread reads
// what the server sends, handing each reply to its caller and each event to the library. A
// connection the server closes stays closed: every call then fails.
#include <winsock2.h>
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulator/bridges/frame_codec.h"

namespace win32::standins {

class BridgeConnection;

// The address the machine's registry names for a library's bridge, or nothing.
std::optional<std::string> bridgeAddress(const wchar_t* libraryKey, const wchar_t* valueName);

// The connection a library keeps for the process: made and opened at the first call, with the
// library pinned; null when the registry names no bridge or it cannot be reached (then tried
// again at the next call).
BridgeConnection* processConnection(BridgeConnection*& slot, const wchar_t* libraryKey,
                                    const wchar_t* valueName, const char* protocol,
                                    std::uint32_t mostFrame,
                                    std::function<void(std::uint16_t, const std::vector<std::uint8_t>&)>
                                        onEvent = {});

class BridgeConnection {
public:
    using EventHandler =
        std::function<void(std::uint16_t operation, const std::vector<std::uint8_t>& body)>;
    using Arguments = std::function<void(simulator::bridges::FrameWriter& request)>;

    struct Reply {
        std::uint32_t status = 0;
        std::uint32_t result = 0;
        std::uint32_t lastError = 0;
        std::vector<std::uint8_t> outputs;
    };

    BridgeConnection(const char* protocol, std::uint32_t mostFrame, EventHandler onEvent = {});
    ~BridgeConnection();
    BridgeConnection(const BridgeConnection&) = delete;
    BridgeConnection& operator=(const BridgeConnection&) = delete;

    // Connects to "host:port" and exchanges the hellos; false when that fails.
    bool open(const std::string& address);
    bool isOpen();
    // The reply to one request, or nothing when there is no connection (or it ended).
    std::optional<Reply> call(std::uint16_t operation, const Arguments& arguments = {});
    void close();

private:
    void readFrames();
    bool sendAll(const std::vector<std::uint8_t>& bytes);

    const char* protocol_;
    std::uint32_t mostFrame_;
    EventHandler onEvent_;
    std::mutex calls_;  // one request at a time
    std::mutex state_;
    std::condition_variable replied_;
    SOCKET socket_ = INVALID_SOCKET;
    bool open_ = false;
    bool helloSeen_ = false;
    std::uint32_t sequence_ = 0;
    std::optional<simulator::bridges::FrameHeader> replyHeader_;
    std::vector<std::uint8_t> replyBody_;
    std::thread reader_;
};

}  // namespace win32::standins
