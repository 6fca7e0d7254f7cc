#include "sim/hw/serial/serial_trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/text/hex.h"

namespace sim::hw {
namespace {

constexpr std::size_t kFirstStoreBytes = 16 * 1024;

}  // namespace

SerialTrace::SerialTrace(std::size_t packets, std::size_t bytes)
    : packets_(packets), storeBytes_(bytes == 0 ? 1 : bytes) {
    bytes_.resize(std::min(kFirstStoreBytes, storeBytes_));
    // A send overwritten leaves through the spill while its bytes are still in the store.
    packets_.setSpill([this](const Entry& entry) {
        if (spill_) {
            spill_(view(entry));
        }
    });
}

void SerialTrace::makeRoom(std::size_t at, std::size_t length) {
    // The kept sends run round the store from the oldest to writeAt_: an oldest one at or past
    // writeAt_ lies ahead of the writing, in the stretch the next bytes take.
    while (!packets_.empty()) {
        const std::size_t oldest = packets_.front().offset;
        if (oldest < writeAt_ || oldest >= at + length) {
            return;
        }
        packets_.dropOldest();
    }
}

void SerialTrace::record(kernel::Micros time, SerialDirection direction,
                         std::span<const std::uint8_t> bytes) {
    const std::size_t length = std::min(bytes.size(), storeBytes_);
    if (packets_.empty()) {
        writeAt_ = 0;
    }
    if (writeAt_ + length > bytes_.size() && bytes_.size() < storeBytes_) {
        // Not yet round: the store grows where it ends.
        bytes_.resize(std::min(storeBytes_, std::max(bytes_.size() * 2, writeAt_ + length)));
    }
    if (writeAt_ + length > bytes_.size()) {
        // Round to the start: the sends in the end stretch are the oldest and go first.
        makeRoom(writeAt_, bytes_.size() - writeAt_);
        writeAt_ = 0;
    }
    makeRoom(writeAt_, length);
    if (length != 0) {
        std::memcpy(bytes_.data() + writeAt_, bytes.data(), length);
    }
    packets_.add({time, direction, writeAt_, length});
    writeAt_ += length;
}

void SerialTrace::clear() {
    packets_.clear();
    writeAt_ = 0;
}

void SerialTrace::setCapacity(std::size_t packets, std::size_t bytes) {
    packets_.setCapacity(packets);
    storeBytes_ = bytes == 0 ? 1 : bytes;
    std::size_t kept = 0;
    for (const Entry& entry : packets_) {
        kept += entry.length;
    }
    while (!packets_.empty() && kept > storeBytes_) {
        kept -= packets_.front().length;
        packets_.dropOldest();
    }
    // The kept sends move to the start of a store of the new size, in order.
    std::vector<std::uint8_t> store(std::max(std::min(kFirstStoreBytes, storeBytes_), kept));
    writeAt_ = 0;
    for (std::size_t i = 0; i < packets_.size(); ++i) {
        Entry& entry = packets_[i];
        std::memcpy(store.data() + writeAt_, bytes_.data() + entry.offset, entry.length);
        entry.offset = writeAt_;
        writeAt_ += entry.length;
    }
    bytes_ = std::move(store);
}

SerialTracePacket SerialTrace::view(const Entry& entry) const {
    return {entry.time, entry.direction,
            std::span<const std::uint8_t>(bytes_).subspan(entry.offset, entry.length)};
}

SerialTracePacket SerialTrace::packet(std::size_t index) const {
    return view(packets_[index]);
}

std::optional<SerialTracePacket> SerialTrace::packetNumbered(std::uint64_t number) const {
    const Entry* entry = packets_.numbered(number);
    return entry != nullptr ? std::optional(view(*entry)) : std::nullopt;
}

void SerialTrace::appendLine(std::string& out, const SerialTracePacket& packet) {
    char head[64];
    const int written = std::snprintf(
        head, sizeof head, "%llu.%03llu %s",
        static_cast<unsigned long long>(packet.time / kernel::kMicrosPerMilli),
        static_cast<unsigned long long>(packet.time % kernel::kMicrosPerMilli),
        packet.direction == SerialDirection::HostToDevice ? "H>" : "E>");
    out.append(head, static_cast<std::size_t>(written));
    for (std::uint8_t byte : packet.bytes) {
        out += ' ';
        host::text::appendHex(out, byte, 2);
    }
    out += '\n';
}

std::string SerialTrace::line(const SerialTracePacket& packet) {
    std::string text;
    text.reserve(24 + 3 * packet.bytes.size());
    appendLine(text, packet);
    text.pop_back();
    return text;
}

std::string SerialTrace::text() const {
    std::string text;
    for (std::size_t i = 0; i < packets_.size(); ++i) {
        appendLine(text, packet(i));
    }
    return text;
}

}  // namespace sim::hw
