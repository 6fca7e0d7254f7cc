/*
 * Builds both ends on one trace, then connects each to the other once both exist.
 */
#include "sim/hw/serial/serial_line.h"

namespace sim::hw {

SerialLine::SerialLine(kernel::Scheduler& scheduler)
    : host_(scheduler, trace_, SerialDirection::HostToDevice),
      device_(scheduler, trace_, SerialDirection::DeviceToHost) {
    host_.connect(device_);
    device_.connect(host_);
}

}  // namespace sim::hw
