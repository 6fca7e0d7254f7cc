/*
 * Implements the held-during-update device as a stream whose only working operation is one I/O
 * control. An open hands out a Stream, which passes each I/O control back to the device, so all
 * streams share one held value, one request log and one failure setting. Closing a stream lowers
 * the count of open handles but leaves the held value as it was.
 */
#include "sim/hw/devices/pwb_device.h"

#include <cstring>

#include "platform/device_io.h"
#include "platform/results.h"

namespace sim::hw {

class PwbDevice::Stream final : public IoControlStream {
public:
    // Keeps a plain reference and uses it again in the destructor, so the device must outlive
    // every stream it opened.
    explicit Stream(PwbDevice& device) : device_(device) { ++device_.openHandles_; }
    ~Stream() override { --device_.openHandles_; }

    const char* kind() const override { return "device PWB1:"; }
    std::uint32_t read(kernel::SimThread&, void*, std::uint32_t, std::uint32_t* done) override {
        *done = 0;
        return platform::kErrorNotSupported;
    }
    std::uint32_t write(kernel::SimThread&, const void*, std::uint32_t,
                        std::uint32_t* done) override {
        *done = 0;
        return platform::kErrorNotSupported;
    }
    std::uint32_t ioControl(kernel::SimThread&, std::uint32_t code,
                            std::span<const std::uint8_t> input, std::span<std::uint8_t>,
                            std::uint32_t* returned) override {
        *returned = 0;  // the device answers nothing
        return device_.request(code, input);
    }

private:
    PwbDevice& device_;
};

std::uint32_t PwbDevice::open(std::uint32_t, std::uint32_t,
                              std::shared_ptr<kernel::StreamObject>* stream) {
    if (!available_) {
        return platform::kErrorFileNotFound;
    }
    *stream = std::make_shared<Stream>(*this);
    ++opensMade_;
    return platform::kErrorSuccess;
}

std::uint32_t PwbDevice::request(std::uint32_t code, std::span<const std::uint8_t> input) {
    // The recorded value stays 0 unless the input is exactly 4 bytes; inputSize tells such a
    // record from a real 0.
    PwbRequest r{code, static_cast<std::uint32_t>(input.size()), 0, platform::kErrorSuccess};
    if (input.size() == sizeof r.value) {
        std::memcpy(&r.value, input.data(), sizeof r.value);
    }
    // A set failure wins over the code and size checks, and the held value does not change.
    if (failure_) {
        r.result = *failure_;
    } else if (code != platform::kIoctlPwbHold) {
        r.result = platform::kErrorNotSupported;
    } else if (input.size() != sizeof r.value) {
        r.result = platform::kErrorInvalidParameter;
    } else {
        holdValue_ = r.value;
    }
    // Refused requests are logged too, with their result.
    requests_.push_back(r);
    return r.result;
}

}  // namespace sim::hw
