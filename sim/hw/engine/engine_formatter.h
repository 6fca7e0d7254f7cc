#pragma once
// Frames decoded data the way the engine's own parameters say: PRM_SEND_FORMAT is a bit set
// (1: suffix 1 behind, 2: suffix 2 behind, 4: the prefix in front) of the characters
// PRM_PREFIX_CHAR, PRM_SUFFIX1_CHAR and PRM_SUFFIX2_CHAR.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/hw/engine/engine_parameters.h"

namespace sim::hw {

// The most bytes framing adds: a prefix and two suffixes.
inline constexpr std::size_t kMaxFraming = 3;

struct DataFraming {
    bool prefix = false;
    bool suffix1 = false;
    bool suffix2 = false;
};

DataFraming framingFor(std::uint8_t sendFormat);

// Writes the framed data to `out` and returns its size. `out` must hold data.size() +
// kMaxFraming bytes; when it does not, nothing is written and the result is 0.
std::size_t formatDecodeData(const EngineParameters& parameters, std::span<const std::uint8_t> data,
                             std::span<std::uint8_t> out);

}  // namespace sim::hw
