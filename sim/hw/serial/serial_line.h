#pragma once
// A null-modem line between the handheld's serial port and a device (the scan engine): two
// ends on one scheduler, each seeing the other's RTS as its CTS and the other's DTR as its DSR,
// each sending to the other at its own rate, and one wire trace of everything sent both ways.
//
// Control face for tests and the simulator: both ends (the device end is free for whatever
// device is attached) and the trace. The line must outlive neither its scheduler nor anything
// still listening to its ends.
#include <string>

#include "sim/hw/serial/serial_line_end.h"
#include "sim/hw/serial/serial_trace.h"
#include "sim/kernel/scheduler.h"

namespace sim::hw {

class SerialLine {
public:
    explicit SerialLine(kernel::Scheduler& scheduler);
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // The handheld's end ("H>" in the trace).
    SerialLineEnd& host() { return host_; }
    // The device's end ("E>" in the trace).
    SerialLineEnd& device() { return device_; }

    SerialTrace& trace() { return trace_; }
    const SerialTrace& trace() const { return trace_; }
    std::string traceText() const { return trace_.text(); }

private:
    SerialTrace trace_;  // first: the ends record into it until they go
    SerialLineEnd host_;
    SerialLineEnd device_;
};

}  // namespace sim::hw
