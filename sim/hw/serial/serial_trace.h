#pragma once
// The wire trace of a serial line: every send, in order, with the virtual time its first byte
// went on the wire, its direction and its bytes as they were sent (before any garbling at the
// receiver).
//
// Only the newest sends are kept, at most kPackets of them holding at most kBytes bytes between
// them (a ring, so a long session's memory stays flat); the count of every send recorded stays
// exact, each send has its number from 0 at the last clear, and a scenario that reads the whole
// trace gives it a spill that takes each send before it is overwritten. A single send longer
// than the byte store keeps only its first kBytes bytes.
//
// As text, one send a line: the time in milliseconds with three decimals, "H>" (handheld to
// device) or "E>" (device to handheld), then the bytes in upper-case hexadecimal separated by
// blanks: "12.345 H> 04 E4 04 00 FF 14". The bytes sit in one store used round, each send's
// bytes in one piece, so recording costs no allocation once the store has its size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/kernel/virtual_time.h"
#include "sim/records/record_ring.h"

namespace sim::hw {

enum class SerialDirection : std::uint8_t {
    HostToDevice,  // "H>"
    DeviceToHost,  // "E>"
};

struct SerialTracePacket {
    kernel::Micros time = 0;
    SerialDirection direction = SerialDirection::HostToDevice;
    std::span<const std::uint8_t> bytes;  // valid until the trace next changes
};

class SerialTrace {
public:
    // A start-up's settings exchanges many times over, or about 120 scans of an 8000-byte
    // barcode (70 sends, 8.3 KB each).
    static constexpr std::size_t kPackets = 16 * 1024;
    static constexpr std::size_t kBytes = 1024 * 1024;

    using Spill = std::function<void(const SerialTracePacket&)>;

    explicit SerialTrace(std::size_t packets = kPackets, std::size_t bytes = kBytes);
    SerialTrace(const SerialTrace&) = delete;
    SerialTrace& operator=(const SerialTrace&) = delete;

    void record(kernel::Micros time, SerialDirection direction,
                std::span<const std::uint8_t> bytes);
    void clear();
    // New bounds; the newest sends that fit are kept (the others go to the spill).
    void setCapacity(std::size_t packets, std::size_t bytes);
    void setSpill(Spill spill) { spill_ = std::move(spill); }

    // Sends kept.
    std::size_t size() const { return packets_.size(); }
    // Sends recorded since the last clear, kept or not; those no longer kept.
    std::uint64_t total() const { return packets_.total(); }
    std::uint64_t dropped() const { return packets_.dropped(); }
    // The kept send `index` places from the oldest kept.
    SerialTracePacket packet(std::size_t index) const;
    // The send numbered `number` (0 the first since the last clear) while it is kept.
    std::optional<SerialTracePacket> packetNumbered(std::uint64_t number) const;
    // Every kept send as text, each line ended by "\n".
    std::string text() const;
    // One send as its line, without the line end; appendLine adds the line and "\n" to `out`.
    static std::string line(const SerialTracePacket& packet);
    static void appendLine(std::string& out, const SerialTracePacket& packet);

private:
    struct Entry {
        kernel::Micros time = 0;
        SerialDirection direction = SerialDirection::HostToDevice;
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    SerialTracePacket view(const Entry& entry) const;
    // Drops the oldest sends until [at, at + length) of the store is free.
    void makeRoom(std::size_t at, std::size_t length);

    records::RecordRing<Entry> packets_;
    std::size_t storeBytes_;
    std::vector<std::uint8_t> bytes_;  // grows by doubling up to storeBytes_
    std::size_t writeAt_ = 0;          // where the next send's bytes go
    Spill spill_;
};

}  // namespace sim::hw
