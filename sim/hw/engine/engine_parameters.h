#pragma once
// The engine's working copy of its parameters: one value for each parameter of paramTable(),
// starting from the factory values.
//
// OP_PARAM_WRITE carries its parameters as a run of entries, each a number (one byte, or a page
// byte and a number byte) and a one-byte value; a message with one parameter is a run of one
// entry. A run is taken whole or not at all: one that ends inside an entry or names a parameter
// the engine does not know changes nothing.
//
// The engine keeps whatever value it is sent and reports it back, but where it acts on a
// parameter it acts on a value outside the parameter's range as on its factory value
// (inEffect()). PRM_HOST_BAUD is the exception: a code the engine does not have leaves the
// line's rate alone.
#include <array>
#include <cstdint>
#include <span>

#include "sim/hw/engine/engine_parameter_table.h"

namespace sim::hw {

struct RunResult {
    bool accepted = false;
    // The run held PRM_HOST_BAUD.
    bool baudSet = false;
};

class EngineParameters {
public:
    EngineParameters() { reset(); }
    // Back to the factory values.
    void reset();
    // The value kept; 0 for a number the engine does not know.
    std::uint8_t get(std::uint16_t number) const;
    // The value the engine acts on: the one kept when the parameter defines it, else the
    // factory value. 0 for a number the engine does not know.
    std::uint8_t inEffect(std::uint16_t number) const;
    // False, and nothing changes, for a number the engine does not know.
    bool set(std::uint16_t number, std::uint8_t value);
    // The entries of an OP_PARAM_WRITE message (its payload after the beep code).
    RunResult applyRun(std::span<const std::uint8_t> run);

private:
    std::array<std::uint8_t, kParamCount> values_{};
};

}  // namespace sim::hw
