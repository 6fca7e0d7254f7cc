#pragma once
// A resource type or name as a .res file holds it: a 16-bit ordinal or a string.
#include <cstdint>
#include <string>

namespace tools::rc {

struct ResName {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string name;

    static ResName fromOrdinal(std::uint16_t id) { return ResName{true, id, {}}; }
    bool none() const { return !isOrdinal && name.empty(); }
    friend bool operator==(const ResName&, const ResName&) = default;
    friend auto operator<=>(const ResName&, const ResName&) = default;
};

// For messages: 137, or "NAME" in quotes (with C escapes for what is not printable).
std::string describe(const ResName& name);

}  // namespace tools::rc
