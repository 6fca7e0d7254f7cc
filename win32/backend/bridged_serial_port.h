#pragma once
// A serial port reached over RFC 2217, the Telnet com port control option: the simulator's
// engine line (talvik-sim --engine-port), or any com port server. The machine's registry maps a
// port name to it: HKEY_LOCAL_MACHINE "Software\TalvikKit\Ports", a string value named as the
// port ("COM3:") holding "rfc2217://127.0.0.1:N"; a name not mapped opens the desktop's port.
//
// The port keeps what a port driver keeps (line settings, time-outs, event mask, the modem
// lines the server last told, the bytes received and not yet read, the line errors seen) and
// speaks for it: each setting goes to the server, which answers with the value in use (waited
// for, at most a second); RTS and DTR go as SET-CONTROL; reads follow the platform's time-out
// rules (platform/serial.h) on the bytes the server has sent, in real time. A write returns
// when its bytes have left the server's line, as the line state's shift register emptying
// tells (the port asks for it at opening), or at the write time-out, which drops what has not
// gone (a purge of the transmit side) and counts only what had; with a server that does not
// tell, after the bytes' wire time at the port's settings. The port's handle is an event of its own, so its value can never name another object;
// the file, kernel and serial services find the port by it.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial.h"
#include "simulator/bridges/telnet_reader.h"

namespace win32 {

class BridgedSerialPort final : private simulator::bridges::TelnetEvents {
public:
    // The server a port name is mapped to ("127.0.0.1:N"), or nothing.
    static std::optional<std::string> mappedServer(const char16_t* portName);
    // Opens a port on the server; the invalid handle (with the last error) when it cannot.
    static HANDLE open(const std::string& server);
    // The open port a handle names, or null.
    static std::shared_ptr<BridgedSerialPort> find(HANDLE handle);
    // Closes the port a handle names; false when it names none.
    static bool close(HANDLE handle);

    ~BridgedSerialPort() override;

    bool read(void* buffer, std::uint32_t count, std::uint32_t* done);
    bool write(const void* buffer, std::uint32_t count, std::uint32_t* done);
    bool getCommState(platform::Dcb* dcb);
    bool setCommState(const platform::Dcb& dcb);
    bool getCommTimeouts(platform::CommTimeouts* timeouts);
    bool setCommTimeouts(const platform::CommTimeouts& timeouts);
    bool setCommMask(std::uint32_t mask);
    bool getCommMask(std::uint32_t* mask);
    bool getCommModemStatus(std::uint32_t* status);
    bool escapeCommFunction(std::uint32_t function);
    bool setupComm(std::uint32_t inQueue, std::uint32_t outQueue);
    bool clearCommError(std::uint32_t* errors, platform::ComStat* status);
    bool purgeComm(std::uint32_t flags);

private:
    BridgedSerialPort() = default;
    bool connectTo(const std::string& server);
    void readServer();
    bool send(const std::vector<std::uint8_t>& bytes);
    // Sends a com port command and waits for the server's answer to it; the answer's value.
    std::optional<std::vector<std::uint8_t>> command(std::uint8_t code,
                                                     const std::vector<std::uint8_t>& value);
    // How long `count` bytes take on the wire at the port's settings.
    std::chrono::microseconds wireTime(std::uint32_t count) const;
    // Waits until the bytes just sent have left the line; what of them went.
    std::uint32_t awaitSent(std::uint32_t count, std::uint64_t emptiedBefore);

    void data(std::span<const std::uint8_t> bytes) override;
    void negotiation(std::uint8_t command, std::uint8_t option) override;
    bool subnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override;

    SOCKET socket_ = INVALID_SOCKET;
    std::thread reader_;
    std::mutex sending_;
    std::mutex commands_;  // one command waits for its answer at a time
    std::mutex state_;
    std::condition_variable changed_;
    bool connected_ = false;
    std::deque<std::uint8_t> received_;
    std::chrono::steady_clock::time_point lastArrival_{};
    std::uint32_t errors_ = 0;
    std::uint8_t modem_ = 0;
    // The line state's shift register as the server last told it, whether it tells at all,
    // how often it has emptied, and whether it was busy since the last write began.
    bool reportsSent_ = false;
    bool shiftEmpty_ = true;
    std::uint64_t emptied_ = 0;
    bool wentBusy_ = false;
    std::optional<std::uint8_t> awaited_;  // the code of the command waiting for its answer
    std::optional<std::uint8_t> answeredCode_;
    std::vector<std::uint8_t> answer_;
    platform::Dcb dcb_;
    platform::CommTimeouts timeouts_{};
    std::uint32_t mask_ = 0;
    simulator::bridges::TelnetReader telnet_{*this};
};

}  // namespace win32
