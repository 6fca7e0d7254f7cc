#pragma once
// "PWB1:", the handheld's device that is held during an update: opened by name, it takes I/O
// control 4 with a 4-byte value (1 holds, 0 releases) and keeps what it was last told.
//
// Library face: the stream device the file calls open, and its I/O control. Reads and writes
// are not supported. Control face: whether it can be opened, a failure for its I/O control, and
// what it recorded (the held value, every request in order, the opens).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/hw/devices/io_control_stream.h"
#include "sim/kernel/stream_object.h"

namespace sim::hw {

struct PwbRequest {
    std::uint32_t code = 0;
    std::uint32_t inputSize = 0;
    std::uint32_t value = 0;  // the 4-byte input, when it had 4 bytes
    std::uint32_t result = 0;
};

class PwbDevice final : public kernel::StreamDevice {
public:
    std::uint32_t open(std::uint32_t access, std::uint32_t share,
                       std::shared_ptr<kernel::StreamObject>* stream) override;

    // Control face.
    // When unavailable, opens fail with kErrorFileNotFound (the driver is not loaded).
    void setAvailable(bool available) { available_ = available; }
    // Every I/O control fails with this error until cleared (nullopt).
    void failIoControl(std::optional<std::uint32_t> error) { failure_ = error; }
    // The last value that code 4 set; 0 before any.
    std::uint32_t holdValue() const { return holdValue_; }
    bool held() const { return holdValue_ != 0; }
    const std::vector<PwbRequest>& requests() const { return requests_; }
    // Opens still alive, and opens made in all.
    std::uint32_t openHandles() const { return openHandles_; }
    std::uint32_t opensMade() const { return opensMade_; }

private:
    class Stream;
    friend class Stream;

    std::uint32_t request(std::uint32_t code, std::span<const std::uint8_t> input);

    bool available_ = true;
    std::optional<std::uint32_t> failure_;
    std::uint32_t holdValue_ = 0;
    std::vector<PwbRequest> requests_;
    std::uint32_t openHandles_ = 0;
    std::uint32_t opensMade_ = 0;
};

}  // namespace sim::hw
