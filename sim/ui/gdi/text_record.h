#pragma once
// A piece of text drawn on a window: its box, what it says, its colours and font, and how much
// of its ink fell outside the window (0 when the window shows all of it). Snapshots list them
// and the text-fit check reads them.
#include <cstdint>
#include <string>

namespace sim::ui::gdi {

struct TextRecord {
    std::int32_t left = 0;  // the box, in the window's client coordinates
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::u16string text;
    std::uint32_t format = 0;      // the drawText format
    std::uint32_t color = 0;       // 0x00RRGGBB
    std::uint32_t background = 0;  // 0x00RRGGBB, painted behind the text when opaque
    bool opaque = false;
    std::uint32_t font = 0;  // the font handle's value; 0 for the system font
    // Ink pixels (half covered or more) cut off by the window's edges or the screen's, and
    // where the ink lies, in the window's client coordinates, cut or not.
    std::int32_t clippedInk = 0;
    std::int32_t inkLeft = 0;
    std::int32_t inkTop = 0;
    std::int32_t inkRight = 0;
    std::int32_t inkBottom = 0;

    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

}  // namespace sim::ui::gdi
