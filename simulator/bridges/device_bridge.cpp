/*
 * Serves one client's requests against the handheld's hardware and sends it key events. A request
 * is looked up by its code in a constant table; the handler found there decodes the arguments,
 * makes the hardware call and appends its output values to a reply, whose result field is filled
 * in last. One channel at a time is current: attach sets it and registers for keys, release undoes
 * both, and requests from another channel are dropped.
 */
#include "simulator/bridges/device_bridge.h"

#include <utility>

#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/keys/button_register.h"

namespace simulator::bridges {

namespace {

namespace op = wire::device;

// What a handler works with: it must read the arguments to their end, append outputs to the reply
// and leave the hardware's return value in result. keys may be null; pod may not, and request
// checks it first.
struct DeviceCall {
    sim::hw::PodLines& pod;
    sim::hw::KeyboardDriver* keys;
    FrameReader arguments;
    FrameWriter& reply;
    std::uint32_t result = 0;
};

// False from a handler means the arguments did not decode exactly; a single surplus byte is
// enough, and no reply is then sent.
bool ping(DeviceCall& call) {
    return call.arguments.finished();
}

bool getGpio(DeviceCall& call) {
    if (!call.arguments.finished()) {
        return false;
    }
    std::uint32_t levels = 0;
    call.result = call.pod.QXGetGPIO(&levels);
    call.reply.u32(levels);
    return true;
}

// The calls of two 32-bit values.
template <std::uint32_t (sim::hw::PodLines::*Call)(std::uint32_t, std::uint32_t)>
bool twoValues(DeviceCall& call) {
    std::uint32_t first = 0, second = 0;
    if (!call.arguments.u32(first) || !call.arguments.u32(second) || !call.arguments.finished()) {
        return false;
    }
    call.result = (call.pod.*Call)(first, second);
    return true;
}

// A length above kI2CBufferLength is passed on as kI2CBufferLength + 1, so an overlong request
// still reaches the library as overlong. The three buffer bytes go back whatever the result.
bool getI2CRegister(DeviceCall& call) {
    std::uint8_t buffer[sim::hw::kI2CBufferLength] = {};
    std::uint32_t length = 0;
    FrameReader& a = call.arguments;
    if (!a.u8(buffer[0]) || !a.u8(buffer[1]) || !a.u8(buffer[2]) || !a.u32(length) ||
        !a.finished()) {
        return false;
    }
    // The library reads at most the three bytes it was given, whatever length says.
    call.result = call.pod.QXGetI2CRegister(
        buffer, length <= sim::hw::kI2CBufferLength ? length : sim::hw::kI2CBufferLength + 1);
    call.reply.u8(buffer[0]).u8(buffer[1]).u8(buffer[2]);
    return true;
}

bool setPower(DeviceCall& call) {
    std::uint32_t mode = 0;
    if (!call.arguments.u32(mode) || !call.arguments.finished()) {
        return false;
    }
    call.result = call.pod.QXSetPower(mode);
    return true;
}

bool readButtonRegister(DeviceCall& call) {
    if (!call.arguments.finished()) {
        return false;
    }
    // Without a key driver the client reads the value for no key held, and still gets a normal
    // reply.
    call.reply.u32(call.keys != nullptr ? call.keys->buttonRegister().value()
                                        : sim::hw::kNoKeyHeld);
    return true;
}

struct Operation {
    std::uint16_t code;
    bool (*run)(DeviceCall& call);
};

constexpr Operation kOperations[] = {
    {op::kPing, &ping},
    {op::kQXGetGPIO, &getGpio},
    {op::kQXSetGPIO, &twoValues<&sim::hw::PodLines::QXSetGPIO>},
    {op::kQXSetGPIODirection, &twoValues<&sim::hw::PodLines::QXSetGPIODirection>},
    {op::kQXSetGPIOAltState, &twoValues<&sim::hw::PodLines::QXSetGPIOAltState>},
    {op::kQXSetGPIOPull, &twoValues<&sim::hw::PodLines::QXSetGPIOPull>},
    {op::kQXSetGPIOSuspend, &twoValues<&sim::hw::PodLines::QXSetGPIOSuspend>},
    {op::kQXGetI2CRegister, &getI2CRegister},
    {op::kQXSetPower, &setPower},
    {op::kReadButtonRegister, &readButtonRegister},
};

}  // namespace

DeviceBridge::DeviceBridge(sim::machines::Machine& handheld,
                           std::function<void(bool)> clientDrivesPod)
    : handheld_(handheld), clientDrivesPod_(std::move(clientDrivesPod)) {}

DeviceBridge::~DeviceBridge() {
    release();
}

void DeviceBridge::attach(std::shared_ptr<ClientChannel> channel) {
    // A client still attached is let go first, so clientDrivesPod_ hears false for it before true
    // for the new one.
    release();
    channel_ = std::move(channel);
    if (sim::hw::KeyboardDriver* keys = handheld_.keys()) {
        keys->attachOutsideDriver(this);
    }
    if (clientDrivesPod_) {
        clientDrivesPod_(true);
    }
}

void DeviceBridge::detach(const ClientChannel* channel) {
    // A late detach from a client already replaced must not release its successor.
    if (channel_ != nullptr && channel_.get() == channel) {
        release();
    }
}

void DeviceBridge::release() {
    if (channel_ == nullptr) {
        return;
    }
    channel_.reset();
    // The key driver may have been given another outside driver since; only this bridge's own
    // registration is removed.
    if (sim::hw::KeyboardDriver* keys = handheld_.keys();
        keys != nullptr && keys->outsideDriver() == this) {
        keys->attachOutsideDriver(nullptr);
    }
    if (clientDrivesPod_) {
        clientDrivesPod_(false);
    }
}

void DeviceBridge::keyChanged(std::uint32_t key, bool down, std::uint32_t registerValue) {
    FrameWriter event(wire::Kind::kEvent, op::kKeyChanged, 0);
    event.u32(key).u8(down ? 1 : 0).u32(registerValue);
    channel_->push(event.frame());
}

void DeviceBridge::request(const ClientChannel* channel, std::uint16_t operation,
                           std::uint32_t sequence, std::vector<std::uint8_t> arguments) {
    if (channel_ == nullptr || channel_.get() != channel) {
        return;
    }
    ClientChannel& out = *channel_;
    sim::hw::PodLines* pod = handheld_.podLines();
    const Operation* found = nullptr;
    for (const Operation& o : kOperations) {
        if (o.code == operation) {
            found = &o;
        }
    }
    // A handheld without pod lines gets every operation answered as unknown, ping and the button
    // register included.
    if (found == nullptr || pod == nullptr) {
        out.push(unknownOperationFrame(operation, sequence));
    } else {
        FrameWriter reply = replyFrame(operation, sequence, 0, 0);
        DeviceCall call{*pod, handheld_.keys(), FrameReader(arguments), reply};
        if (found->run(call)) {
            // The handler has already appended its outputs behind the result field, so the result
            // is overwritten in place.
            reply.setU32At(kReplyResultOffset, call.result);
            out.push(reply.frame());
        } else {
            closeForMalformedArguments(out);
        }
    }
    // One unit for each request of the current channel, whatever its outcome.
    out.workDone(1);
}

FramedProtocolRules deviceProtocolRules() {
    return {wire::kDeviceProtocol, "device connection", wire::kDeviceMostFrame, 64 * 1024};
}

}  // namespace simulator::bridges
