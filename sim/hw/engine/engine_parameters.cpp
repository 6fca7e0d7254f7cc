/*
 * Stores one byte for each table row, indexed by paramIndex(), and decodes runs of parameter
 * entries. applyRun() walks a run twice through entryAt(), first to check it and then to store it
 * with set(), while range rules matter only on reading through inEffect().
 */
#include "sim/hw/engine/engine_parameters.h"

#include <cstddef>

namespace sim::hw {
namespace {

constexpr std::size_t kShortEntry = 2;  // number, value
constexpr std::size_t kPagedEntry = 3;  // page, number, value

struct Entry {
    std::uint16_t number = 0;
    std::uint8_t value = 0;
    std::size_t size = 0;  // 0: the run ends inside the entry
};

// Needs at < run.size(). The bytes F1 3D 01 give number 0xF13D, value 1, size 3; the bytes 9C 0B
// give number 0x9C, value 11, size 2.
Entry entryAt(std::span<const std::uint8_t> run, std::size_t at) {
    const bool paged = run[at] == kParamPageF0 || run[at] == kParamPageF1;
    const std::size_t size = paged ? kPagedEntry : kShortEntry;
    if (run.size() - at < size) {
        return {};
    }
    const auto number = static_cast<std::uint16_t>(paged ? run[at] << 8 | run[at + 1] : run[at]);
    return {number, run[at + size - 1], size};
}

}  // namespace

void EngineParameters::reset() {
    const auto table = paramTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        values_[i] = table[i].factory;
    }
}

std::uint8_t EngineParameters::get(std::uint16_t number) const {
    const int index = paramIndex(number);
    return index < 0 ? 0 : values_[static_cast<std::size_t>(index)];
}

std::uint8_t EngineParameters::inEffect(std::uint16_t number) const {
    const int index = paramIndex(number);
    if (index < 0) {
        return 0;
    }
    const std::uint8_t kept = values_[static_cast<std::size_t>(index)];
    // A kept session time of 100 is above the highest value, 99, so the factory value 30 is
    // returned.
    return paramDefines(number, kept) ? kept
                                      : paramTable()[static_cast<std::size_t>(index)].factory;
}

bool EngineParameters::set(std::uint16_t number, std::uint8_t value) {
    const int index = paramIndex(number);
    if (index < 0) {
        return false;
    }
    values_[static_cast<std::size_t>(index)] = value;
    return true;
}

RunResult EngineParameters::applyRun(std::span<const std::uint8_t> run) {
    // Checked whole first, so that a refused run leaves every value as it was.
    for (std::size_t at = 0; at < run.size();) {
        const Entry entry = entryAt(run, at);
        // Size 0 is tested first: an incomplete entry carries number 0, which is a known
        // parameter, and would never advance the loop.
        if (entry.size == 0 || paramIndex(entry.number) < 0) {
            return {};
        }
        at += entry.size;
    }
    RunResult result{.accepted = true};
    for (std::size_t at = 0; at < run.size();) {
        const Entry entry = entryAt(run, at);
        set(entry.number, entry.value);
        // Tells that the parameter was present, even if its value is unchanged or not a known
        // code.
        result.baudSet = result.baudSet || entry.number == PRM_HOST_BAUD;
        at += entry.size;
    }
    return result;
}

}  // namespace sim::hw
