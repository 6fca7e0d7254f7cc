#pragma once
// Frames decoded data the way the engine's own parameters say: the prefix in front, suffix 1
// and suffix 2 behind, each where the data format has it.
//
// Data format values 0 ... 7 are bit sets (1: suffix 1, 2: suffix 2, 4: prefix). A value above
// 7 keeps the suffix bits and always has the prefix, because the host looks for the no-read
// message behind a prefix whenever the format is 4 or more; framing it otherwise would make a
// no-read look like data.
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

DataFraming framingFor(std::uint8_t dataFormat);

// Writes the framed data to `out` and returns its size. `out` must hold data.size() +
// kMaxFraming bytes; when it does not, nothing is written and the result is 0.
std::size_t formatDecodeData(const EngineParameters& parameters, std::span<const std::uint8_t> data,
                             std::span<std::uint8_t> out);

}  // namespace sim::hw
