#pragma once
// The cradle protocol's operations (bridge_protocol.h, namespace cradle), one table row each:
// its code and the function that reads its arguments, makes the remote API call on the outside
// caller's thread and writes its outputs. Every argument is read and checked before the call is
// made, so a request that does not parse changes nothing.
#include <cstdint>

#include "platform/rapi.h"
#include "sim/kernel/scheduler.h"
#include "sim/link/outside_caller.h"
#include "simulator/bridges/frame_codec.h"

namespace simulator::bridges {

struct CradleCall {
    sim::link::OutsideCaller& caller;
    sim::kernel::SimThread& self;
    sim::kernel::Scheduler& scheduler;
    // The connection's initialisation record: it must outlive the attempt it starts.
    platform::rapi::RapiInit& init;
    FrameReader arguments;
    FrameWriter& reply;  // outputs go after what replyFrame wrote
    std::uint32_t result = 0;
    std::uint32_t lastError = 0;
};

enum class CradleOutcome { Done, UnknownOperation, Malformed };

CradleOutcome runCradleOperation(std::uint16_t operation, CradleCall& call);

}  // namespace simulator::bridges
