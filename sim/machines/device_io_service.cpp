/*
 * Answers a program's I/O controls: each call enters the scheduler, checks its arguments, turns
 * the raw buffers into spans and passes the code on, to the machine's table or to the stream
 * behind a handle. Every way out runs through one helper, which turns an error code into the byte
 * count, last error and result the program sees.
 */
#include "sim/machines/device_io_service.h"

#include <span>

#include "sim/hw/devices/io_control_stream.h"
#include "sim/machines/machine.h"

namespace sim::machines {

namespace {

// Null buffers of nonzero size are refused before anything sees them.
bool buffersValid(const void* input, std::uint32_t inputSize, const void* output,
                  std::uint32_t outputSize) {
    // Null with size 0 passes, as a control may take no input or give no output; null with size 4
    // is refused.
    return (input != nullptr || inputSize == 0) && (output != nullptr || outputSize == 0);
}

std::span<const std::uint8_t> inputSpan(const void* input, std::uint32_t size) {
    return size == 0 ? std::span<const std::uint8_t>()
                     : std::span(static_cast<const std::uint8_t*>(input), size);
}

std::span<std::uint8_t> outputSpan(void* output, std::uint32_t size) {
    return size == 0 ? std::span<std::uint8_t>()
                     : std::span(static_cast<std::uint8_t*>(output), size);
}

// Success is written to the last error too, so an earlier error does not outlive a control that
// worked. Refusals pass 0 as `done`, so `returned` does not keep a stale count.
bool finish(kernel::SimThread& self, std::uint32_t error, std::uint32_t done,
            std::uint32_t* returned) {
    if (returned != nullptr) {
        *returned = done;
    }
    self.lastError = error;
    return error == platform::kErrorSuccess;
}

}  // namespace

bool DeviceIoService::kernelIoControl(std::uint32_t code, const void* input,
                                      std::uint32_t inputSize, void* output,
                                      std::uint32_t outputSize, std::uint32_t* returned) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("kernelIoControl", code);
    kernel::SimThread& self = scope.thread();
    // Checked before the table is looked for, so bad buffers give kErrorInvalidParameter even on a
    // machine that has no devices.
    if (!buffersValid(input, inputSize, output, outputSize)) {
        return finish(self, platform::kErrorInvalidParameter, 0, returned);
    }
    hw::HandheldDevices* devices = machine_.devices();
    if (devices == nullptr) {
        return finish(self, platform::kErrorNotSupported, 0, returned);
    }
    std::uint32_t done = 0;
    const std::uint32_t error = devices->ioControls.call(code, inputSpan(input, inputSize),
                                                         outputSpan(output, outputSize), &done);
    return finish(self, error, done, returned);
}

bool DeviceIoService::deviceIoControl(platform::Handle device, std::uint32_t code,
                                      const void* input, std::uint32_t inputSize, void* output,
                                      std::uint32_t outputSize, std::uint32_t* returned) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("deviceIoControl", code);
    kernel::SimThread& self = scope.thread();
    kernel::KernelObject* object = process_.handles().find(device);
    // Two casts keep two failures apart: a handle that finds no stream is kErrorInvalidHandle,
    // while an open stream that takes no controls is kErrorInvalidFunction. Casting null gives
    // null, so a failed lookup ends here as well.
    if (dynamic_cast<kernel::StreamObject*>(object) == nullptr) {
        return finish(self, platform::kErrorInvalidHandle, 0, returned);
    }
    auto* stream = dynamic_cast<hw::IoControlStream*>(object);
    if (stream == nullptr) {
        return finish(self, platform::kErrorInvalidFunction, 0, returned);
    }
    if (!buffersValid(input, inputSize, output, outputSize)) {
        return finish(self, platform::kErrorInvalidParameter, 0, returned);
    }
    std::uint32_t done = 0;
    const std::uint32_t error = stream->ioControl(self, code, inputSpan(input, inputSize),
                                                  outputSpan(output, outputSize), &done);
    return finish(self, error, done, returned);
}

}  // namespace sim::machines
