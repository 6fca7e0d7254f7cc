/*
 * Keeps the I/O lines as words with one bit per line, beside arrays of per-line modes, the pod and
 * the power mode. Each library method builds a PodCall and passes it through logged, which stores
 * it and hands back its result. Where latches or directions change, the driven-high word is taken
 * before and after, and the observer hears of it only if the two differ. Pod and supply changes
 * reach the observer by podChanged instead, and levels driven from outside are neither logged nor
 * reported.
 */
#include "sim/hw/devices/pod_lines.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace sim::hw {
namespace {

// argumentsText picks its format by comparing these names, so a new function falls into the form
// with two hex words unless it gets a branch there.
constexpr char kGetGpio[] = "QXGetGPIO";
constexpr char kSetGpio[] = "QXSetGPIO";
constexpr char kSetDirection[] = "QXSetGPIODirection";
constexpr char kSetAltState[] = "QXSetGPIOAltState";
constexpr char kSetPull[] = "QXSetGPIOPull";
constexpr char kSetSuspend[] = "QXSetGPIOSuspend";
constexpr char kGetI2C[] = "QXGetI2CRegister";
constexpr char kSetPower[] = "QXSetPower";

template <std::size_t N>
bool isOneOf(const std::uint32_t (&codes)[N], std::uint32_t mode) {
    return std::find(std::begin(codes), std::end(codes), mode) != std::end(codes);
}

std::string hex(std::uint32_t value) {
    // Ten characters and the terminator need 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string hexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The arguments as written in a log line; pointers show what they held on return.
std::string argumentsText(const PodCall& call) {
    const std::string_view name = call.function;
    if (name == kGetGpio) {
        return call.nullPointer ? "null" : "&" + hex(call.first);
    }
    if (name == kGetI2C) {
        std::string buffer = "null";
        if (!call.nullPointer) {
            buffer = "&{";
            for (std::uint32_t i = 0; i < call.bufferBytes; ++i) {
                // A read that returned 0x21 is logged with the arguments "&{0x20, 0x00, 0x21}, 3".
                buffer += (i == 0 ? "" : ", ") + hexByte(call.buffer[i]);
            }
            buffer += "}";
        }
        return buffer + ", " + std::to_string(call.second);
    }
    if (name == kSetPower) {
        return hex(call.first);
    }
    return hex(call.first) + ", " + hex(call.second);
}

}  // namespace

// With latches 0110, directions 0011 and inputs 1000, the two low bits come from the latches (10)
// and the two high ones from the inputs (10), giving 1010.
std::uint32_t PodLines::QXGetGPIO(std::uint32_t* levels) {
    PodCall call{.function = kGetGpio};
    if (levels == nullptr) {
        call.nullPointer = true;
        call.result = kLineCallRefused;
        return logged(call);
    }
    *levels = (latches_ & directions_) | (inputs_ & ~directions_);
    call.first = *levels;
    call.result = kLineCallDone;
    return logged(call);
}

std::uint32_t PodLines::QXSetGPIO(std::uint32_t value, std::uint32_t mask) {
    return setMasked(kSetGpio, &latches_, value, mask);
}

std::uint32_t PodLines::QXSetGPIODirection(std::uint32_t value, std::uint32_t mask) {
    // Turning a line to output can itself raise a driven-high bit, when its latch was set earlier,
    // so this call may notify the observer too.
    return setMasked(kSetDirection, &directions_, value, mask);
}

std::uint32_t PodLines::QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask) {
    // Alternate bits play no part in drivenHigh, so this change by itself does not reach the
    // observer.
    return setMasked(kSetAltState, &alternates_, value, mask);
}

std::uint32_t PodLines::QXSetGPIOPull(std::uint32_t line, std::uint32_t mode) {
    return setLineMode(kSetPull, &pulls_, line, mode, isOneOf(kPullModes, mode));
}

std::uint32_t PodLines::QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode) {
    return setLineMode(kSetSuspend, &suspends_, line, mode, isOneOf(kSuspendModes, mode));
}

std::uint32_t PodLines::QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length) {
    PodCall call{.function = kGetI2C, .second = length};
    if (buffer == nullptr) {
        call.nullPointer = true;
        call.result = kI2CBadArguments;
        return logged(call);
    }
    // The length is tested first, so the short circuit keeps the buffer from being read unless it
    // is stated to be 3 bytes long.
    if (length != kI2CBufferLength || buffer[0] != kPodI2CAddress || buffer[1] != kPodIdRegister) {
        call.result = kI2CBadArguments;
    } else if (!podFitted_) {
        call.result = kI2CNoDevice;
    } else {
        buffer[2] = podIdentification_;
        call.result = kI2CDone;
    }
    // Copied after the answer is stored, so the log shows the value given out. The smaller size
    // bounds both sides: a length of 2 logs 2 bytes, a length of 10 logs 3.
    call.bufferBytes = std::min(length, kI2CBufferLength);
    std::copy_n(buffer, call.bufferBytes, call.buffer.begin());
    return logged(call);
}

std::uint32_t PodLines::QXSetPower(std::uint32_t mode) {
    powerMode_ = mode;
    return logged(PodCall{.function = kSetPower, .first = mode, .result = kLineCallDone});
}

void PodLines::fitPod(std::uint8_t identification) {
    const bool was = podFitted_;
    podFitted_ = true;
    podIdentification_ = identification;
    // Told only on the step from no pod to a fitted one, and after both fields are set, so the
    // observer can read the new state.
    if (observer_ != nullptr && !was) {
        observer_->podChanged();
    }
}

void PodLines::removePod() {
    const bool was = podFitted_;
    podFitted_ = false;
    podIdentification_ = 0;
    if (observer_ != nullptr && was) {
        observer_->podChanged();
    }
}

bool PodLines::driveInput(std::uint32_t line, bool high) {
    // Must precede the shift, as shifting a 32-bit value by 32 or more is undefined.
    if (line >= kLineCount) {
        return false;
    }
    const std::uint32_t bit = 1u << line;
    inputs_ = high ? (inputs_ | bit) : (inputs_ & ~bit);
    return true;
}

void PodLines::setSupplied(bool on) {
    // Setting the same state again is no event for the observer.
    if (supplied_ == on) {
        return;
    }
    supplied_ = on;
    if (observer_ != nullptr) {
        observer_->podChanged();
    }
}

void PodLines::reset() {
    // Taken before the latches and directions are cleared, so that notify can report the outputs
    // that fall: with 0x10 driven high, the observer gets 0x10 and 0.
    const std::uint32_t before = drivenHigh();
    // What the outside drives (the engine's ready line) is its own.
    latches_ = 0;
    directions_ = 0;
    alternates_ = 0;
    pulls_.fill(0);
    suspends_.fill(0);
    powerMode_ = 0;
    notify(before);
}

LineState PodLines::line(std::uint32_t line) const {
    if (line >= kLineCount) {
        return {};
    }
    const std::uint32_t bit = 1u << line;
    return {.outputLevel = (latches_ & bit) != 0,
            .inputLevel = (inputs_ & bit) != 0,
            .output = (directions_ & bit) != 0,
            .alternate = (alternates_ & bit) != 0,
            .pull = pulls_[line],
            .suspend = suspends_[line]};
}

std::vector<std::string> PodLines::logLines() const {
    std::vector<std::string> lines;
    lines.reserve(log_.size());
    for (const auto& call : log_) {
        lines.push_back(callText(call));
    }
    return lines;
}

std::string PodLines::callText(const PodCall& call) {
    return call.function + "(" + argumentsText(call) + ") = " + std::to_string(call.result);
}

std::uint32_t PodLines::setMasked(const char* function, std::uint32_t* word, std::uint32_t value,
                                  std::uint32_t mask) {
    // Must be read before the word changes, since word may be the latches or directions
    // themselves. Bits outside the mask stay: word 1100, value 0011 and mask 0110 give 1000 | 0010
    // = 1010.
    const std::uint32_t before = drivenHigh();
    *word = (*word & ~mask) | (value & mask);
    // Logged before the observer is told, so any library call it makes in response comes later in
    // the log.
    logged(PodCall{.function = function, .first = value, .second = mask, .result = kLineCallDone});
    notify(before);
    return kLineCallDone;
}

std::uint32_t PodLines::setLineMode(const char* function,
                                    std::array<std::uint32_t, kLineCount>* modes,
                                    std::uint32_t line, std::uint32_t mode, bool known) {
    // Starts as refused and turns to done only if the mode is known and line has exactly one bit
    // set. 0x10 selects index 4; 0 and 0x30 are refused and leave the modes alone.
    PodCall call{.function = function, .first = line, .second = mode, .result = kLineCallRefused};
    // One line at a time, given as its bit.
    if (known && std::has_single_bit(line)) {
        (*modes)[std::countr_zero(line)] = mode;
        call.result = kLineCallDone;
    }
    return logged(call);
}

std::uint32_t PodLines::logged(const PodCall& call) {
    log_.add(call);
    return call.result;
}

void PodLines::notify(std::uint32_t before) {
    const std::uint32_t after = drivenHigh();
    // A latch changed on a line that is still an input leaves both words equal, so nothing is
    // reported.
    if (observer_ != nullptr && after != before) {
        observer_->outputsChanged(before, after);
    }
}

}  // namespace sim::hw
