#pragma once
// The two line sequences that switch the barcode pod between its idle state and its working
// state, as tables of platform library calls. The calls go out in table order with the values
// as written; the pod's power and the engine's ready and wake lines depend on both.
#include <cstdint>
#include <span>

#include "platform/qxapi.h"

namespace codewick::engine {

enum class PodLineFunction : std::uint8_t { AltState, Pull, Suspend, Set, Direction };

// One call: for AltState, Set and Direction (value, mask); for Pull and Suspend (line, mode).
struct PodLineCall {
    PodLineFunction function;
    std::uint32_t first;
    std::uint32_t second;
};

// Idle to working: alternate functions on, pulls and sleep modes, lines 2, 9, 10 high and 8
// low, lines 2, 8, 9, 10 outputs and 11, 12 inputs.
std::span<const PodLineCall> podPowerOnSequence();
// Working to idle: pulls and sleep modes for idling, line 8 high, the others inputs, alternate
// functions off, lines 13 and 15 low outputs.
std::span<const PodLineCall> podPowerDownSequence();

// Makes the calls in order; their results are not examined (the library reports nothing the
// program could act on).
void runPodLineSequence(const platform::qxapi::Library& library,
                        std::span<const PodLineCall> calls);

}  // namespace codewick::engine
