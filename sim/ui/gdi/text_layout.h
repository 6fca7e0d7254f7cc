#pragma once
// Where drawText puts each line of a text in a rectangle, by its format: single line or broken
// into lines at line feeds and, with word breaks, between words; left, centred or right;
// vertically centred or at the bottom (single lines only, as on the platform); prefix marks
// ("&" underlines the next character, "&&" shows one "&"); tabs expanded; an end ellipsis where
// asked. Only the layout: no pixels. A word wider than the rectangle is not broken: it overruns
// the rectangle and is clipped, as the platform leaves it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "sim/ui/gdi/real_font.h"

namespace sim::ui::gdi {

struct TextLine {
    std::u16string text;               // what is drawn (marks taken out, ellipsis put in)
    std::vector<std::size_t> underlined;  // indexes into `text` of the characters underlined
    std::vector<std::int32_t> positions;  // each character's left edge, from the line's left
    std::int32_t x = 0;  // left edge of the line
    std::int32_t y = 0;  // top of the line's cell
    std::int32_t width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::int32_t lineHeight = 0;
    // The rectangle the text takes: what kDtCalcRect reports.
    platform::Rect extent;
    // What drawText returns: the text's height, or with vertical centring or bottom alignment
    // the offset from the rectangle's top to the bottom of the text.
    std::int32_t result = 0;
};

TextLayout layoutText(const RealFont& font, std::u16string_view text, const platform::Rect& rect,
                      std::uint32_t format);

}  // namespace sim::ui::gdi
