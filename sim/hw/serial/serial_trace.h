#pragma once
// The wire trace of a serial line: every send, in order, with the virtual time its first byte
// went on the wire, its direction and its bytes as they were sent (before any garbling at the
// receiver).
//
// As text, one send a line: the time in milliseconds with three decimals, "H>" (handheld to
// device) or "E>" (device to handheld), then the bytes in upper-case hexadecimal separated by
// blanks: "12.345 H> 04 E4 04 00 FF 14". The bytes are kept in one flat store that grows by
// doubling, so recording costs no allocation per send once the trace has its size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/kernel/virtual_time.h"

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
    SerialTrace();

    void record(kernel::Micros time, SerialDirection direction,
                std::span<const std::uint8_t> bytes);
    void clear();

    std::size_t size() const { return packets_.size(); }
    SerialTracePacket packet(std::size_t index) const;
    // Every send as text, each line ended by "\n".
    std::string text() const;
    // One send as its line, without the line end.
    static std::string line(const SerialTracePacket& packet);

private:
    struct Entry {
        kernel::Micros time;
        SerialDirection direction;
        std::size_t offset;
        std::size_t length;
    };
    std::vector<Entry> packets_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace sim::hw
