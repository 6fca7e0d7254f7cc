/*
 * Converts between a scenario's written durations and the clock's microseconds. parseDuration()
 * splits the text at the first character that is neither a digit nor a point, then works in
 * integers alone, so no rounding can creep in: a value that does not fit exactly is refused.
 * formatTime() goes the other way for display and does drop what is below a millisecond.
 */
#include "simulator/scenario/duration.h"

#include <cstdint>
#include <limits>

namespace simulator {

namespace {

struct Unit {
    std::string_view name;
    sim::kernel::Micros micros;
};

// Longest names first, so "ms" is not read as "m" and "s".
constexpr Unit kUnits[] = {
    {"min", 60 * sim::kernel::kMicrosPerSecond},
    {"ms", sim::kernel::kMicrosPerMilli},
    {"us", 1},
    {"s", sim::kernel::kMicrosPerSecond},
};

// Half the type's range, so that adding the fraction, less than one unit, to a whole part at the
// limit cannot overflow before the last check.
constexpr sim::kernel::Micros kMaxMicros = std::numeric_limits<sim::kernel::Micros>::max() / 2;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<sim::kernel::Micros> parseDuration(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) {
        ++end;
    }
    const std::string_view number = text.substr(0, end);
    const std::string_view unitName = text.substr(end);
    const Unit* unit = nullptr;
    for (const Unit& candidate : kUnits) {
        // The unit must be all that follows the number, so `7 s` and `7sec` match none.
        if (candidate.name == unitName) {
            unit = &candidate;
        }
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // Digits are needed on both sides of a point: `.5s`, `5.s` and `1.2.3s` all fail here.
    if (unit == nullptr || whole.empty() ||
        (point != std::string_view::npos &&
         (fraction.empty() || fraction.find('.') != std::string_view::npos))) {
        return std::nullopt;
    }
    // Whole part times the unit, then each fraction digit worth a tenth of the one before; the
    // fraction must come out in whole microseconds.
    sim::kernel::Micros total = 0;
    for (const char c : whole) {
        const auto digit = static_cast<sim::kernel::Micros>(c - '0');
        if (total > (kMaxMicros - digit) / 10) {
            return std::nullopt;
        }
        total = total * 10 + digit;
    }
    // Tested by division, because the product itself could overflow.
    if (total > kMaxMicros / unit->micros) {
        return std::nullopt;
    }
    total *= unit->micros;
    sim::kernel::Micros place = unit->micros;
    for (const char c : fraction) {
        const auto digit = static_cast<sim::kernel::Micros>(c - '0');
        // `1.5s` adds 5 times 100,000 to 1,000,000. In `0.5us` the place is 1 and cannot be
        // divided, so the 5 is refused, while `1.0us` passes.
        if (place % 10 != 0) {
            if (digit != 0) {
                return std::nullopt;
            }
            continue;
        }
        place /= 10;
        total += digit * place;
    }
    if (total > kMaxMicros) {
        return std::nullopt;
    }
    return total;
}

std::string formatTime(sim::kernel::Micros time) {
    const sim::kernel::Micros millis = time / sim::kernel::kMicrosPerMilli;
    std::string thousandths = std::to_string(millis % 1000);
    // 5 ms gives `5`, padded to `005`, so the result is `0.005` and not `0.5`.
    thousandths.insert(0, 3 - thousandths.size(), '0');
    return std::to_string(millis / 1000) + "." + thousandths;
}

}  // namespace simulator
