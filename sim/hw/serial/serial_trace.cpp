#include "sim/hw/serial/serial_trace.h"

#include <cstdio>

#include "host/text/hex.h"

namespace sim::hw {
namespace {

// Enough for a run of packets without growing: a start-up's worth of settings exchanges.
constexpr std::size_t kInitialPackets = 1024;
constexpr std::size_t kInitialBytes = 16 * 1024;

}  // namespace

SerialTrace::SerialTrace() {
    packets_.reserve(kInitialPackets);
    bytes_.reserve(kInitialBytes);
}

void SerialTrace::record(kernel::Micros time, SerialDirection direction,
                         std::span<const std::uint8_t> bytes) {
    packets_.push_back({time, direction, bytes_.size(), bytes.size()});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void SerialTrace::clear() {
    packets_.clear();
    bytes_.clear();
}

SerialTracePacket SerialTrace::packet(std::size_t index) const {
    const Entry& entry = packets_.at(index);
    return {entry.time, entry.direction,
            std::span<const std::uint8_t>(bytes_).subspan(entry.offset, entry.length)};
}

std::string SerialTrace::line(const SerialTracePacket& packet) {
    char head[64];
    std::snprintf(head, sizeof head, "%llu.%03llu %s",
                  static_cast<unsigned long long>(packet.time / kernel::kMicrosPerMilli),
                  static_cast<unsigned long long>(packet.time % kernel::kMicrosPerMilli),
                  packet.direction == SerialDirection::HostToDevice ? "H>" : "E>");
    std::string text = head;
    text.reserve(text.size() + 3 * packet.bytes.size());
    for (std::uint8_t byte : packet.bytes) {
        text += ' ';
        host::text::appendHex(text, byte, 2);
    }
    return text;
}

std::string SerialTrace::text() const {
    std::string text;
    for (std::size_t i = 0; i < packets_.size(); ++i) {
        text += line(packet(i));
        text += '\n';
    }
    return text;
}

}  // namespace sim::hw
