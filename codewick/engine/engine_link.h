#pragma once
// The serial link to the scan engine: packets moved over "COM3:" with a hardware handshake and
// the engine's acknowledgements.
//
// Before every write the link raises RTS and waits for the engine's CTS; after the write it
// drops RTS again. A command is written up to three times until the engine answers CMD_ACK.
// Reading a packet is its length byte followed by the rest. Every operation that returns a
// code keeps it as lastLinkError and writes a debug line when it fails; the link shows nothing
// to the user.
//
// One instance per running Codewick, holding the port, the last error, the retry count and the
// packet buffers for the whole run, so no exchange allocates. It is not safe for two threads:
// after start-up every exchange runs under the engine lock. The port is opened and closed by
// BarcodePod; until then (and after) every call fails on the invalid handle, so a send ends
// with RtsFailed and a read with LengthReadFailed.
#include <cstdint>
#include <span>

#include "codewick/engine/engine_wake.h"
#include "codewick/engine/link_error.h"
#include "codewick/engine/packet.h"
#include "codewick/engine/param_packets.h"
#include "platform/handle.h"
#include "platform/system.h"

namespace codewick::engine {

class EngineLink {
public:
    EngineLink(platform::System& system, EngineWake& wake) : system_(system), wake_(wake) {}
    EngineLink(const EngineLink&) = delete;
    EngineLink& operator=(const EngineLink&) = delete;

    platform::Handle portHandle() const { return portHandle_; }
    void setPortHandle(platform::Handle port) { portHandle_ = port; }
    LinkError lastLinkError() const { return lastLinkError_; }
    void setLastLinkError(LinkError error) { lastLinkError_ = error; }
    // Attempts already repeated in the current (or last) send.
    std::uint16_t retryCount() const { return retryCount_; }
    // True once the engine did not wake: the program is closing, and every send ends at once
    // with RtsFailed, writing nothing.
    bool engineGivenUp() const { return wake_.gaveUp(); }

    // Raises RTS and waits for CTS: 10 ms, then up to `maxChecks` status reads 1 ms apart. RTS
    // stays raised, for the caller's write on success and until the next successful write after
    // a failure. CtsTimeout, ModemStatusFailed or RtsFailed.
    LinkError RequestToSend(std::uint32_t maxChecks);
    // Reads and discards what the port has queued, one byte per read; returns how many bytes
    // were queued.
    std::uint32_t PurgeInput();
    // Sends a complete packet (its span is its bytes on the line), with the handshake, and with
    // `waitAck` waits for CMD_ACK; up to three writes 50 ms apart. RtsFailed, ReplyReadFailed
    // or NoAck.
    LinkError SendPacket_3(std::span<const std::uint8_t> packet, bool waitAck);
    // Sends START_DECODE: handshake before the purge, a short reply read, a rejected write
    // never repeated. RtsFailed, ScanWriteFailed, ReplyReadFailed or NoAck.
    LinkError SendScan(std::span<const std::uint8_t> packet);
    // Reads one packet into `buffer` within `timeoutMs` for its length byte (two tries) and
    // sets `count` to the bytes stored. The checksum is left to the caller. LengthReadFailed,
    // NothingReceived, ReadBodyFailed (count untouched) or PacketLengthMismatch.
    LinkError ReadScanner(ReceiveBuffer& buffer, std::uint32_t& count, std::uint32_t timeoutMs);
    // Waits 10 ms, so the engine has taken the last byte, then drops RTS.
    void DropRts();

    // The parameter buffers, one of each layout for the whole run.
    OneByteParamPacket& oneByteParam() { return oneByteParam_; }
    TwoByteParamPacket& twoByteParam() { return twoByteParam_; }
    StreamParamPacket& streamParam() { return streamParam_; }

private:
    // How a command's reply turned out.
    enum class Reply { Ack, Nak, Other, Missing, ReadFailed };

    // Reads a command reply one byte per read with the time-outs in force: the length byte L,
    // then L + 1 more. The first byte that does not come ends it (the reply is missing, and an
    // absent length byte gives no L to go on). A read call that fails does not end it: the
    // reply is ReadFailed only when its last read call failed, and otherwise counts as missing.
    Reply readReply();
    // Reads one byte; false when the read call failed (logged), `got` false when none came.
    bool readByte(std::uint8_t* byte, bool* got);
    // Writes the packet, logging a failed call; RTS drops afterwards. True when all went out.
    bool writePacket(std::span<const std::uint8_t> packet, bool* callFailed);
    // Ends a send: keeps and logs the code.
    LinkError finishSend(LinkError code, const char16_t* failureFormat);
    // Ends a send that may not be logged or purged any more.
    LinkError endAtOnce(LinkError code);
    // Wakes the engine when it sleeps; false when it has been given up (now or before).
    bool engineReady();

    platform::System& system_;
    EngineWake& wake_;
    platform::Handle portHandle_ = platform::kInvalidHandle;
    LinkError lastLinkError_ = LinkError::Ok;
    std::uint16_t retryCount_ = 0;
    OneByteParamPacket oneByteParam_;
    TwoByteParamPacket twoByteParam_;
    StreamParamPacket streamParam_;
    // A command reply: its length byte and up to 256 more.
    ReceiveBuffer reply_{};
};

}  // namespace codewick::engine
