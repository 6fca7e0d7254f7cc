#pragma once
// The simulated scan engine in the barcode pod, at the far end of the handheld's "COM3:" line.
//
// Engine face, what the host sees: it speaks the engine's message protocol (engine_frame.h,
// engine_opcodes.h) on its end of the line. It raises its RTS (the host's CTS) `ctsDelay` after
// the host raises RTS, or after it can answer again an RTS that is already up (woken, powered
// up, its faults cleared), and drops it when the host drops RTS. Every host command is answered
// `processingDelay` after its last byte, with OP_ACK, or OP_NAK for a bad check word or a
// message it cannot take; OP_REVISION_QUERY is answered with OP_REVISION_REPORT alone.
// OP_PARAM_WRITE values are kept (engine_parameters.h), and PRM_HOST_BAUD changes the engine's
// rate once the OP_ACK has left. OP_SESSION_START delivers the barcode in front of it, framed
// by its own parameters, or the no-read message "NR".
//
// Messages the host did not ask for an answer to (the revision text, decoded data) go out only
// while the host's RTS is low, `processingDelay` after it dropped: the host empties its input
// after each of its sends, and would otherwise throw them away. After each OP_DECODE_REPORT
// message the engine waits for the host's OP_ACK before the next, and sends a message again on
// OP_NAK or silence, `maxResends` times at most for each (a host that was not reading when the
// copies went still gets its NAKs answered).
//
// Pod lines: the ready line (12) is low while the engine is awake, high while it sleeps or is
// unpowered. After `idleTime` without traffic it falls asleep and ignores the line; a falling
// edge on the wake line (10) wakes it `wakeDelay` later. Line 8 driven high powers the pod
// down: the engine forgets everything (rate back to 9600, parameters to factory values) and
// comes back awake when the line is released. The engine has power only while the pod is
// fitted and the handheld feeds it (PodLines::supplied): taken out or unfed, it is gone as at a
// power-down (no CTS, no answer, the ready line high with nothing pulling it low); put back or
// fed again, it starts afresh.
//
// Control face, for tests and the simulator: present a barcode, read and change parameters,
// options, faults and the revision text, watch the aiming state, the rate, sleep and counts.
//
// Everything runs from the line's listener calls, the pod's observer calls and scheduler timers,
// all inside the simulation; the engine starts no thread and blocks nowhere. It registers itself
// as the line's listener and the pod's observer for its lifetime.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/devices/pod_lines_observer.h"
#include "sim/hw/engine/engine_decode_transfer.h"
#include "sim/hw/engine/engine_faults.h"
#include "sim/hw/engine/engine_frame.h"
#include "sim/hw/engine/engine_options.h"
#include "sim/hw/engine/engine_packet_assembler.h"
#include "sim/hw/engine/engine_packet_queue.h"
#include "sim/hw/engine/engine_parameters.h"
#include "sim/hw/engine/engine_timer.h"
#include "sim/hw/serial/serial_end.h"
#include "sim/kernel/scheduler.h"
#include "sim/records/record_ring.h"

namespace sim::hw {

// The engine's side of the pod wiring, by line number.
inline constexpr std::uint32_t kEngineReadyLine = 12;
inline constexpr std::uint32_t kEngineWakeLine = 10;
inline constexpr std::uint32_t kPodPowerDownLine = 8;

inline constexpr std::uint32_t kEnginePowerOnRate = 9600;
inline constexpr char kDefaultRevision[] = "TVK-SE 07.12 R3";

class ScanEngine final : public SerialEndListener, public PodLinesObserver {
public:
    ScanEngine(kernel::Scheduler& scheduler, SerialEnd& line, PodLines& pod,
               EngineOptions options = {});
    ~ScanEngine() override;
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // --- Control face ---
    // Puts a barcode in front of the engine until it is removed or another is presented. False,
    // and nothing changes, for a symbology the engine does not know or data longer than
    // kMaxBarcodeData. A barcode presented during a scan is decoded if there is time left.
    bool presentBarcode(std::uint8_t codeType, std::span<const std::uint8_t> data);
    bool presentBarcode(std::string_view symbologyName, std::string_view data);
    void removeBarcode();
    bool barcodePresented() const { return presented_; }

    // At most kMsgMaxPayload characters; false, and nothing changes, for a longer text.
    bool setRevision(std::string_view text);
    std::string_view revision() const;

    EngineOptions& options() { return options_; }
    EngineFaults& faults() { return faults_; }
    // Every fault gone at once. The engine answers again as a sound one would, also to what the
    // host already holds while the fault lasted: an RTS still up (a failed handshake leaves it
    // so), a wake line still held low. It sees the level, not an edge.
    void clearFaults();

    // The value kept, 0 for a number the engine does not know. setParameter keeps any value of
    // a parameter the engine knows (what it acts on: EngineParameters::inEffect()) and returns
    // false, changing nothing, for a number it does not know.
    std::uint8_t parameter(std::uint16_t number) const { return parameters_.get(number); }
    bool setParameter(std::uint16_t number, std::uint8_t value);

    bool aiming() const { return aiming_; }
    std::uint32_t rate() const { return line_.rate(); }
    bool powered() const { return powered_; }
    bool asleep() const { return asleep_; }
    // OP_SESSION_START commands taken, barcodes decoded, and scans that ended in the no-read
    // message.
    std::uint32_t decodeRequests() const { return decodeRequests_; }
    std::uint32_t decodes() const { return decodes_; }
    // The decoded barcodes whose last packet the host acknowledged, framed as they were sent
    // (prefix and suffixes included), in order: what the host has taken from the engine. The
    // newest kDeliveredKept of them, so a long session's memory stays flat.
    static constexpr std::size_t kDeliveredKept = 256;
    const records::RecordRing<std::string>& deliveredBarcodes() const { return delivered_; }
    std::uint32_t noReads() const { return noReads_; }

    // --- SerialEndListener, PodLinesObserver ---
    void bytesArrived() override;
    void modemLinesChanged() override;
    void outputsChanged(std::uint32_t before, std::uint32_t after) override;
    void podChanged() override;

private:
    enum class Answer { Ack, Nak, None };
    // What the decode in progress is doing.
    enum class Decode { Idle, Scanning, Delivering };
    // A packet of the decode on its way: the next to go, or the one awaiting the host's answer.
    enum class Outgoing { None, Event, Piece };

    using Timer = EngineTimer<ScanEngine>;
    struct Command {
        std::uint8_t opcode;
        Answer (ScanEngine::*handle)(std::span<const std::uint8_t> packet);
    };
    static const Command kCommands[];

    // Timer handlers.
    void raiseCts();
    void processDue();
    void switchRate();
    void scanEnds();
    void answerMissing();
    void sendWaiting();
    void dropPartialPacket();
    void idleCheck();
    void wakeUp();

    void process(std::span<const std::uint8_t> packet);
    void processCommand(std::span<const std::uint8_t> packet);
    Answer revisionQuery(std::span<const std::uint8_t> packet);
    Answer aimerOn(std::span<const std::uint8_t> packet);
    Answer aimerOff(std::span<const std::uint8_t> packet);
    Answer paramWrite(std::span<const std::uint8_t> packet);
    Answer sessionStart(std::span<const std::uint8_t> packet);
    Answer sessionStop(std::span<const std::uint8_t> packet);
    Answer scannerEnable(std::span<const std::uint8_t> packet);

    bool decodable() const;
    // The host's answer to the message last sent: OP_ACK, OP_NAK, or none within answerTimeout.
    enum class HostAnswer : std::uint8_t { Ack, Nak, None };
    void hostAnswered(HostAnswer answer);
    void endDecode();
    void trySendWaiting();
    // Spoils the check word of the message in the send buffer.
    void corruptChecksum();
    kernel::Micros sendPacket(std::uint8_t opcode);
    kernel::Micros transmit(std::size_t size);

    void wakePulse();
    // The handheld drives the wake line low.
    bool wakeLineHeldLow() const;
    void touch(kernel::Micros at);
    bool busy() const;
    void fallAsleep();
    // Whether the pod is in, the handheld is on and does not hold the pod powered down.
    bool hasPower() const;
    void powerDown();
    void powerUp();
    void silence();
    void driveReadyLine();
    // Takes in the host's RTS as it stands now and, when it is up, raises CTS after ctsDelay
    // (unless the fault holds CTS back).
    void followHostRts(kernel::Micros now);
    void disarmAll();
    // Arms the timer, or leaves it disarmed for a deadline of kNever.
    void armAt(Timer& timer, kernel::Micros deadline);

    kernel::Scheduler& scheduler_;
    SerialEnd& line_;
    PodLines& pod_;
    EngineOptions options_;
    EngineFaults faults_;
    EngineParameters parameters_;

    EnginePacketAssembler assembler_;
    EnginePacketQueue received_;
    EngineDecodeTransfer transfer_;
    EngineMessage out_{};

    Timer ctsTimer_{*this, &ScanEngine::raiseCts};
    Timer processTimer_{*this, &ScanEngine::processDue};
    Timer rateTimer_{*this, &ScanEngine::switchRate};
    Timer scanTimer_{*this, &ScanEngine::scanEnds};
    Timer answerTimer_{*this, &ScanEngine::answerMissing};
    Timer waitingTimer_{*this, &ScanEngine::sendWaiting};
    Timer byteTimer_{*this, &ScanEngine::dropPartialPacket};
    Timer idleTimer_{*this, &ScanEngine::idleCheck};
    Timer wakeTimer_{*this, &ScanEngine::wakeUp};

    bool powered_ = true;
    bool asleep_ = false;
    bool hostRts_ = false;
    bool aiming_ = false;
    std::uint32_t rateAfterAnswer_ = 0;  // set by a command whose OP_ACK changes the rate
    std::uint32_t pendingRate_ = 0;      // the rate to take once that OP_ACK has left
    kernel::Micros lastActivity_ = 0;

    Decode decode_ = Decode::Idle;
    kernel::Micros scanEnd_ = 0;
    bool scanFinds_ = false;          // the scan timer ends in a decode rather than a no-read
    bool deliveringBarcode_ = false;  // the transfer carries a barcode, not the no-read message
    records::RecordRing<std::string> delivered_{kDeliveredKept};
    bool revisionWaiting_ = false;
    Outgoing waiting_ = Outgoing::None;
    Outgoing awaiting_ = Outgoing::None;

    bool presented_ = false;
    std::uint8_t presentedType_ = 0;
    std::size_t presentedLength_ = 0;
    std::array<std::uint8_t, kMaxBarcodeData> presentedData_{};

    std::array<std::uint8_t, kMsgMaxPayload> revision_{};
    std::size_t revisionLength_ = 0;

    std::uint32_t decodeRequests_ = 0;
    std::uint32_t decodes_ = 0;
    std::uint32_t noReads_ = 0;
};

}  // namespace sim::hw
