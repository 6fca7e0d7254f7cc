#pragma once
// Streams behind file handles: files, and devices opened by name ("COM3:", "PWB1:").
//
// The file calls reach every open stream through StreamObject; a device is registered on its
// machine under its name and makes one StreamObject per open. Reads and writes are given the
// calling thread, since a device read may block it (a serial port waits for bytes).
#include <cstdint>
#include <memory>

#include "platform/results.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/sim_thread.h"

namespace sim::kernel {

class StreamObject : public KernelObject {
public:
    virtual std::uint32_t read(SimThread& caller, void* buffer, std::uint32_t count,
                               std::uint32_t* done) = 0;
    virtual std::uint32_t write(SimThread& caller, const void* buffer,
                                std::uint32_t count, std::uint32_t* done) = 0;
    // Devices have no file pointer and no size.
    virtual std::uint32_t seek(std::int64_t /*distance*/, std::uint32_t /*method*/,
                               std::uint64_t* /*position*/) {
        return platform::kErrorInvalidFunction;
    }
    virtual bool hasSize() const { return false; }
    virtual std::uint64_t size() const { return 0; }
};

class StreamDevice {
public:
    virtual ~StreamDevice() = default;
    // One open of the device; an error code when it cannot be opened.
    virtual std::uint32_t open(std::uint32_t access, std::uint32_t share,
                               std::shared_ptr<StreamObject>* stream) = 0;
};

}  // namespace sim::kernel
