#pragma once
// The code types the engine reports in byte 4 of a DECODE_DATA packet, with their display names.
// Every code type not in the table is unknown.
#include <cstddef>
#include <cstdint>
#include <span>

namespace codewick::scanning {

struct CodeTypeName {
    std::uint8_t code;
    const char16_t* name;
};

inline constexpr std::size_t kCodeTypeCount = 75;

// The whole table, in ascending code order.
std::span<const CodeTypeName> codeTypeTable();
// The display name, or null for an unknown code type.
const char16_t* codeTypeName(std::uint8_t code);

}  // namespace codewick::scanning
