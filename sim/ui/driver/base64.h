#pragma once
// Base64 (the standard alphabet, with padding), for images carried inside JSON.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::ui {

class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    // False on a character outside the alphabet or a length that is not a multiple of four.
    static bool decode(std::string_view text, std::vector<std::uint8_t>& bytes);
};

}  // namespace sim::ui
