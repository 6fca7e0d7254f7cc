#pragma once
// Told by PodLines when a library call changes what the handheld drives onto the pod's lines,
// so that the simulated engine can follow its wake and power lines, and when the pod is fitted
// or taken out, so that the engine comes and goes with it.
#include <cstdint>

namespace sim::hw {

class PodLinesObserver {
public:
    virtual ~PodLinesObserver() = default;

    // `before` and `after` are the lines driven high (bit n: line n is an output at level 1)
    // around the call; they differ. The rest of the state can be read from PodLines meanwhile.
    virtual void outputsChanged(std::uint32_t before, std::uint32_t after) = 0;
    // PodLines::podFitted() or PodLines::supplied() changed.
    virtual void podChanged() {}
};

}  // namespace sim::hw
