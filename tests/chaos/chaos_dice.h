#pragma once
// The draws of one chaos run: every choice a journey makes (which fault, when, how many) comes
// from here, seeded by the run's seed, so a seed replays the same run.
#include <cstdint>
#include <random>
#include <string>

namespace chaos {

class ChaosDice {
public:
    explicit ChaosDice(std::uint64_t seed) : random_(seed * 0x9E3779B97F4A7C15ull + 0x7A11u) {}

    // A number in [low, high].
    std::uint64_t between(std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random_);
    }
    // True in `perMille` of a thousand draws.
    bool chance(std::uint32_t perMille) { return between(0, 999) < perMille; }
    // Printable barcode data of `low` to `high` characters, letters, digits and hyphens only,
    // so what is typed reads back byte for byte.
    std::string barcodeText(std::size_t low, std::size_t high);

private:
    std::mt19937_64 random_;
};

}  // namespace chaos
