#pragma once
// The symbologies the simulated scan engine decodes: each one's name, the code type it reports
// in OP_DECODE_REPORT, and the parameters whose values in effect must be non-zero for the
// engine to decode it (a composite or a supplemented code needs its base code too). A symbology
// without an enabling parameter is always decoded: the handheld has no setting for it. The
// engine knows one code type the handheld's own table of names does not, as a newer engine than
// the application would.
#include <cstdint>
#include <span>
#include <string_view>

#include "sim/hw/engine/engine_parameters.h"

namespace sim::hw {

inline constexpr std::uint16_t kNoParameter = 0xFFFF;

struct Symbology {
    const char* name;
    std::uint8_t codeType;
    std::uint16_t enabledBy = kNoParameter;
    std::uint16_t alsoNeeds = kNoParameter;
};

std::span<const Symbology> symbologies();
// Null when the engine knows no such symbology.
const Symbology* findSymbology(std::uint8_t codeType);
const Symbology* findSymbology(std::string_view name);
bool symbologyEnabled(const Symbology& symbology, const EngineParameters& parameters);

}  // namespace sim::hw
