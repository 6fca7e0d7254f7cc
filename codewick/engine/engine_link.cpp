#include "codewick/engine/engine_link.h"

#include "codewick/engine/link_timing.h"
#include "codewick/engine/opcodes.h"
#include "platform/debug.h"
#include "platform/serial.h"

namespace codewick::engine {
namespace {

constexpr char16_t kReadFileFailed[] = u"ERROR in ReadFile\r\n";
constexpr char16_t kWriteFileFailed[] = u"ERROR in WriteFile\r\n";
constexpr char16_t kNothingRead[] = u"ERROR in ReadScanner ReadFile - Bytes Read is 0\r\n";
constexpr char16_t kShortPacket[] =
    u"ReadScanner ERROR: numBytes != PacketLength+1.  numBytes = %d, PacketLength = %d\r\n";
constexpr char16_t kRequestToSendFailed[] = u"ERROR: RequestToSend error code %u\r\n";
constexpr char16_t kSendPacketFailed[] = u"ERROR: SendPacket_3 error code %u\r\n";
constexpr char16_t kSendScanFailed[] = u"ERROR: SendScan error code %u\r\n";
constexpr char16_t kReadScannerFailed[] = u"ERROR: ReadScanner error code %u\r\n";

// The time-outs an operation puts back after its own read. When the port cannot report the
// ones in force, the standing ones set at opening are the best guess.
platform::CommTimeouts currentTimeouts(platform::Serial& serial, platform::Handle port) {
    platform::CommTimeouts timeouts;
    return serial.getCommTimeouts(port, &timeouts) ? timeouts : kStandingTimeouts;
}

platform::CommTimeouts withRead(platform::CommTimeouts timeouts, std::uint32_t interval,
                                std::uint32_t perByte, std::uint32_t constant) {
    timeouts.readIntervalTimeout = interval;
    timeouts.readTotalTimeoutMultiplier = perByte;
    timeouts.readTotalTimeoutConstant = constant;
    return timeouts;
}

}  // namespace

LinkError EngineLink::RequestToSend(std::uint32_t maxChecks) {
    platform::Serial& serial = system_.serial();
    platform::Kernel& kernel = system_.kernel();
    std::uint32_t status = 0;
    // Arms the port for CTS changes and clears a stale status; neither result matters.
    serial.setCommMask(portHandle_, platform::kEvCts);
    serial.getCommModemStatus(portHandle_, &status);
    LinkError result = LinkError::Ok;
    if (!serial.escapeCommFunction(portHandle_, platform::kSetRts)) {
        result = LinkError::RtsFailed;
    } else {
        kernel.sleep(kCtsFirstCheckMs);
        std::uint32_t ctsOff = 0;
        std::uint32_t failedReads = 0;
        for (;;) {
            if (serial.getCommModemStatus(portHandle_, &status)) {
                if ((status & platform::kMsCtsOn) != 0) {
                    break;
                }
                if (++ctsOff >= maxChecks) {
                    result = LinkError::CtsTimeout;
                    break;
                }
            } else if (++failedReads >= maxChecks) {
                result = LinkError::ModemStatusFailed;
                break;
            }
            kernel.sleep(kCtsCheckIntervalMs);
        }
    }
    lastLinkError_ = result;
    if (result != LinkError::Ok) {
        platform::debugPrintf(system_.debug(), kRequestToSendFailed, code(result));
    }
    return result;
}

std::uint32_t EngineLink::PurgeInput() {
    platform::ComStat stat;
    if (!system_.serial().clearCommError(portHandle_, nullptr, &stat)) {
        return 0;
    }
    for (std::uint32_t i = 0; i < stat.inQueue; ++i) {
        std::uint8_t byte = 0;
        bool got = false;
        if (!readByte(&byte, &got)) {
            break;
        }
    }
    return stat.inQueue;
}

LinkError EngineLink::SendPacket_3(std::span<const std::uint8_t> packet, bool waitAck) {
    retryCount_ = 0;
    lastLinkError_ = LinkError::Ok;
    if (!engineReady()) {
        return endAtOnce(LinkError::RtsFailed);
    }
    LinkError result = LinkError::Ok;
    for (;;) {
        PurgeInput();
        if (RequestToSend(kCtsChecks) != LinkError::Ok) {
            return endAtOnce(LinkError::RtsFailed);
        }
        bool callFailed = false;
        if (writePacket(packet, &callFailed)) {
            if (!waitAck) {
                break;
            }
            const Reply reply = readReply();
            if (reply == Reply::ReadFailed) {
                return endAtOnce(LinkError::ReplyReadFailed);
            }
            if (reply == Reply::Ack) {
                break;
            }
        }
        if (retryCount_ == kMaxRetries) {
            result = LinkError::NoAck;
            break;
        }
        ++retryCount_;
        system_.kernel().sleep(kRetryPauseMs);
    }
    PurgeInput();
    return finishSend(result, kSendPacketFailed);
}

LinkError EngineLink::SendScan(std::span<const std::uint8_t> packet) {
    retryCount_ = 0;
    lastLinkError_ = LinkError::Ok;
    if (!engineReady()) {
        return endAtOnce(LinkError::RtsFailed);
    }
    platform::Serial& serial = system_.serial();
    LinkError result = LinkError::Ok;
    for (;;) {
        if (RequestToSend(kCtsChecks) != LinkError::Ok) {
            return endAtOnce(LinkError::RtsFailed);
        }
        PurgeInput();
        bool callFailed = false;
        writePacket(packet, &callFailed);
        if (callFailed) {
            result = LinkError::ScanWriteFailed;
            break;
        }
        // The engine answers a scan start at once; a short read keeps a lost reply cheap.
        const platform::CommTimeouts saved = currentTimeouts(serial, portHandle_);
        serial.setCommTimeouts(portHandle_, withRead(saved, kScanReplyIntervalMs,
                                                     kScanReplyPerByteMs, kScanReplyConstantMs));
        const Reply reply = readReply();
        serial.setCommTimeouts(portHandle_, saved);
        if (reply == Reply::ReadFailed) {
            return endAtOnce(LinkError::ReplyReadFailed);
        }
        if (reply == Reply::Ack) {
            break;
        }
        // Whatever else came (or the rest of it) must not be taken for the next reply.
        if (reply != Reply::Nak) {
            PurgeInput();
        }
        if (retryCount_ == kMaxRetries) {
            result = LinkError::NoAck;
            break;
        }
        ++retryCount_;
        system_.kernel().sleep(kRetryPauseMs);
    }
    return finishSend(result, kSendScanFailed);
}

LinkError EngineLink::ReadScanner(ReceiveBuffer& buffer, std::uint32_t& count,
                                  std::uint32_t timeoutMs) {
    platform::Serial& serial = system_.serial();
    platform::Files& files = system_.files();
    const platform::CommTimeouts saved = currentTimeouts(serial, portHandle_);
    serial.setCommTimeouts(
        portHandle_, withRead(saved, kReadScannerIntervalMs, kReadScannerPerByteMs, timeoutMs));
    LinkError result = LinkError::Ok;
    std::uint8_t length = 0;
    bool haveLength = false;
    for (int attempt = 0; attempt < kLengthTries; ++attempt) {
        std::uint32_t got = 0;
        if (!files.readFile(portHandle_, &length, 1, &got)) {
            platform::debugPrintf(system_.debug(), kReadFileFailed);
            result = LinkError::LengthReadFailed;
        } else if (got == 0) {
            platform::debugPrintf(system_.debug(), kNothingRead);
            result = LinkError::NothingReceived;
        } else {
            haveLength = true;
            result = LinkError::Ok;
            break;
        }
        system_.kernel().sleep(kLengthRetryPauseMs);
    }
    if (haveLength) {
        buffer[kLengthOffset] = length;
        // The rest of the packet: L + 1 bytes, which always fit after the length byte.
        const std::uint32_t expected = length + 1u;
        std::uint32_t got = 0;
        if (!files.readFile(portHandle_, buffer.data() + 1, expected, &got)) {
            platform::debugPrintf(system_.debug(), kReadFileFailed);
            result = LinkError::ReadBodyFailed;
        } else {
            count = got + 1;
            if (got != expected) {
                platform::debugPrintf(system_.debug(), kShortPacket, static_cast<int>(got),
                                      static_cast<int>(length));
                result = LinkError::PacketLengthMismatch;
            }
        }
    }
    serial.setCommTimeouts(portHandle_, saved);
    lastLinkError_ = result;
    if (result != LinkError::Ok) {
        platform::debugPrintf(system_.debug(), kReadScannerFailed, code(result));
    }
    return result;
}

void EngineLink::DropRts() {
    system_.kernel().sleep(kRtsHoldAfterWriteMs);
    system_.serial().escapeCommFunction(portHandle_, platform::kClrRts);
}

EngineLink::Reply EngineLink::readReply() {
    bool got = false;
    if (!readByte(&reply_[kLengthOffset], &got)) {
        // Without its length there is nothing more to read: this failed call is the last.
        return Reply::ReadFailed;
    }
    if (!got) {
        return Reply::Missing;
    }
    // L + 1 more bytes, one read call each: at most 256, so the reply always fits its buffer. A
    // failing call leaves its byte queued and the reading goes on; only the last call decides
    // whether the reply could not be read at all.
    const std::size_t end = reply_[kLengthOffset] + std::size_t{2};
    bool whole = true;
    bool lastCallFailed = false;
    for (std::size_t i = 1; i < end; ++i) {
        lastCallFailed = !readByte(&reply_[i], &got);
        if (lastCallFailed) {
            whole = false;
        } else if (!got) {
            return Reply::Missing;
        }
    }
    if (lastCallFailed) {
        return Reply::ReadFailed;
    }
    // A byte lost to a failed call: the reply is not the engine's whole answer.
    if (!whole) {
        return Reply::Missing;
    }
    switch (reply_[kOpcodeOffset]) {
        case CMD_ACK:
            return Reply::Ack;
        case CMD_NAK:
            return Reply::Nak;
        default:
            return Reply::Other;
    }
}

bool EngineLink::readByte(std::uint8_t* byte, bool* got) {
    std::uint32_t read = 0;
    if (!system_.files().readFile(portHandle_, byte, 1, &read)) {
        platform::debugPrintf(system_.debug(), kReadFileFailed);
        *got = false;
        return false;
    }
    *got = read == 1;
    return true;
}

bool EngineLink::writePacket(std::span<const std::uint8_t> packet, bool* callFailed) {
    const auto size = static_cast<std::uint32_t>(packet.size());
    std::uint32_t written = 0;
    *callFailed = !system_.files().writeFile(portHandle_, packet.data(), size, &written);
    if (*callFailed) {
        platform::debugPrintf(system_.debug(), kWriteFileFailed);
    }
    DropRts();
    return !*callFailed && written == size;
}

LinkError EngineLink::finishSend(LinkError result, const char16_t* failureFormat) {
    if (result != LinkError::Ok) {
        platform::debugPrintf(system_.debug(), failureFormat, code(result));
    }
    lastLinkError_ = result;
    return result;
}

// An engine that slept through a wake cannot answer RTS: the send is refused as a failed
// handshake would be, without the second of CTS checks that would delay the closing program.
bool EngineLink::engineReady() {
    if (!wake_.gaveUp() && !wake_.EngineAwake()) {
        wake_.WakeEngine();
    }
    return !wake_.gaveUp();
}

LinkError EngineLink::endAtOnce(LinkError result) {
    lastLinkError_ = result;
    return result;
}

}  // namespace codewick::engine
