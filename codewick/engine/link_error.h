#pragma once
// The result codes of the engine link, the engine commands and the reading of scan results: one
// number space, 0 for success. Every link operation returns its code and also keeps it as the
// link's last error. The numbers are fixed; callers and diagnostics print them as numbers.
//
// 28 belongs to the settings layer ("the engine is busy with another exchange") and is never a
// link result, so it has no name here.
#include <cstdint>

namespace codewick::engine {

enum class LinkError : std::uint32_t {
    Ok = 0,
    ReadBodyFailed = 2,         // ReadScanner: the read after the length byte failed
    ScanWriteFailed = 3,        // SendScan: the write call failed (never retried)
    NoAck = 13,                 // the third attempt failed too
    UnexpectedPacket = 14,      // a scan's second rejected packet was not decode data
    CtsTimeout = 18,            // RequestToSend: CTS never came on
    ModemStatusFailed = 19,     // RequestToSend: the line status could not be read
    RtsFailed = 20,             // raising RTS failed; every failed handshake of a send
    PacketLengthMismatch = 21,  // ReadScanner: fewer bytes than the length byte announced
    LengthReadFailed = 22,      // ReadScanner: the length read failed on both tries
    NothingReceived = 23,       // ReadScanner: no length byte on both tries
    ReplyReadFailed = 24,       // a read of the engine's reply failed
    NoRead = 25,                // the engine reported the no-read message
    BadChecksum = 26,           // a scan's second rejected packet had a bad checksum
};

constexpr std::uint32_t code(LinkError error) {
    return static_cast<std::uint32_t>(error);
}

}  // namespace codewick::engine
