#pragma once
// A piece of text drawn on a surface. Text is recorded rather than rasterised: a snapshot shows
// it with its place, colours and font, and tests compare it exactly.
#include <cstdint>
#include <string>

namespace sim::ui::gdi {

struct TextRecord {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::u16string text;
    std::uint32_t format = 0;      // the drawText format
    std::uint32_t color = 0;       // 0x00RRGGBB
    std::uint32_t background = 0;  // 0x00RRGGBB, painted behind the text when opaque
    bool opaque = false;
    std::uint32_t font = 0;  // the font handle's value; 0 for the system font

    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

}  // namespace sim::ui::gdi
