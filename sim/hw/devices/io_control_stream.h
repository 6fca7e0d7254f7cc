#pragma once
// An open stream device that takes I/O control requests (deviceIoControl on its handle).
//
// The caller has checked the buffers: `input` and `output` are whole (possibly empty) spans.
// The result is a platform error code; `*returned` gets the bytes stored in `output`.
#include <cstdint>
#include <span>

#include "sim/kernel/stream_object.h"

namespace sim::hw {

class IoControlStream : public kernel::StreamObject {
public:
    virtual std::uint32_t ioControl(kernel::SimThread& caller, std::uint32_t code,
                                    std::span<const std::uint8_t> input,
                                    std::span<std::uint8_t> output, std::uint32_t* returned) = 0;
};

}  // namespace sim::hw
