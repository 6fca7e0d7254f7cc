/*
 * Gives each client connection its own outside caller and runs that client's requests on the
 * caller's simulated thread. A request is submitted with its arguments, carried out by
 * runCradleOperation, and answered through the channel. One connection is current at a time; a
 * replaced or detached one is stopped and waits in leaving_ until its thread has ended, because
 * queued work still points into it.
 */
#include "simulator/bridges/cradle_bridge.h"

#include <utility>

#include "simulator/bridges/cradle_operations.h"

namespace simulator::bridges {

CradleBridge::CradleBridge(sim::machines::Simulation& simulation) : simulation_(simulation) {}

CradleBridge::~CradleBridge() {
    if (current_ != nullptr) {
        current_->caller->stop();
        leaving_.push_back(std::move(current_));
    }
    // Each caller runs the simulation until its thread has ended as it goes.
    leaving_.clear();
}

// Destroys only callers that have already ended, because destroying a running one would run the
// simulation from inside attach or detach.
void CradleBridge::reap() {
    std::erase_if(leaving_, [](const auto& c) { return c->caller->ended(); });
}

// A new client takes over from the current one. The old Connection keeps its share of the channel,
// so a call still returning has somewhere to put its reply.
void CradleBridge::attach(std::shared_ptr<ClientChannel> channel) {
    reap();
    if (current_ != nullptr) {
        current_->caller->stop();
        leaving_.push_back(std::move(current_));
    }
    sim::machines::Machine& pc = simulation_.pc();
    current_ = std::make_unique<Connection>();
    current_->channel = std::move(channel);
    current_->caller = std::make_unique<sim::link::OutsideCaller>(
        simulation_.scheduler(), simulation_.cradleLink(), pc.names(), pc.bootTime(),
        nextProcessId_++, "cradle bridge");
}

// The channel pointer serves as identity: a late detach from a client that was already replaced
// must not end its successor.
void CradleBridge::detach(const ClientChannel* channel) {
    if (current_ == nullptr || current_->channel.get() != channel) {
        return;
    }
    current_->caller->stop();
    leaving_.push_back(std::move(current_));
    reap();
}

void CradleBridge::request(const ClientChannel* channel, std::uint16_t operation,
                           std::uint32_t sequence, std::vector<std::uint8_t> arguments) {
    if (current_ == nullptr || current_->channel.get() != channel) {
        return;
    }
    // The raw pointer stays good when attach or detach moves the unique_ptr to leaving_, as the
    // Connection itself does not move. It is freed only once its caller has ended or is being
    // destroyed.
    Connection* connection = current_.get();
    sim::kernel::Scheduler& scheduler = simulation_.scheduler();
    connection->caller->submit([connection, &scheduler, operation, sequence,
                                arguments = std::move(arguments)](sim::link::OutsideCaller& caller,
                                                                  sim::kernel::SimThread& self) {
        // Result and last error start as zeros and are patched in below, because the operation
        // appends its outputs to this frame before they are known.
        FrameWriter reply = replyFrame(operation, sequence, 0, 0);
        CradleCall call{caller, self, scheduler, connection->init, FrameReader(arguments), reply};
        ClientChannel& out = *connection->channel;
        switch (runCradleOperation(operation, call)) {
            case CradleOutcome::Done:
                reply.setU32At(kReplyResultOffset, call.result);
                reply.setU32At(kReplyLastErrorOffset, call.lastError);
                out.push(reply.frame());
                break;
            case CradleOutcome::UnknownOperation:
                out.push(unknownOperationFrame(operation, sequence));
                break;
            case CradleOutcome::Malformed:
                closeForMalformedArguments(out);
                break;
        }
        // Each request counts as one unit and is given back whatever the outcome; otherwise the
        // client's count would creep up until acceptsInput stayed false.
        out.workDone(1);
    });
}

FramedProtocolRules cradleProtocolRules() {
    return {wire::kCradleProtocol, "cradle link", wire::kCradleMostFrame,
            2 * (wire::kCradleMostFrame + 4)};
}

}  // namespace simulator::bridges
