/*
 * Turns characters into coverage bitmaps with FreeType and measures text from the same glyphs. A
 * request goes through a per-font cache; on a miss the glyph is loaded, slanted or thickened as
 * the key asks, rendered and copied out. Work on the face and the cache runs under a mutex that
 * the font borrows.
 */
#include "sim/ui/gdi/real_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>

#include "sim/ui/gdi/text_codes.h"

namespace sim::ui::gdi {

namespace {

FT_Face faceOf(void* face) {
    return static_cast<FT_Face>(face);
}

// A glyph for a font without a face: an empty cell of about half the height's width, so that
// layouts still see plausible widths.
Glyph blankGlyph(const FontMetrics& m) {
    Glyph g;
    // Rounds half up: a height of 13 gives an advance of 7.
    g.advance = (m.height + 1) / 2;
    return g;
}

}  // namespace

// The font takes over the face and closes it on destruction; the mutex is only referenced and must
// outlive the font.
RealFont::RealFont(RealFontKey key, void* face, FontMetrics metrics, std::recursive_mutex& lock)
    : key_(std::move(key)), face_(face), metrics_(metrics), lock_(lock) {}

RealFont::~RealFont() {
    if (face_ != nullptr) {
        const std::lock_guard guard(lock_);
        FT_Done_Face(faceOf(face_));
    }
}

// The lock covers rendering too, because FreeType reuses the face's one glyph slot on each load.
// References survive later insertions since unordered_map does not move its elements when it
// rehashes. Blank glyphs from failed loads are cached as well.
const Glyph& RealFont::glyph(char32_t c) const {
    const std::lock_guard guard(lock_);
    auto found = glyphs_.find(c);
    if (found == glyphs_.end()) {
        found = glyphs_.emplace(c, render(c)).first;
    }
    return found->second;
}

Glyph RealFont::render(char32_t c) const {
    if (face_ == nullptr) {
        return blankGlyph(metrics_);
    }
    FT_Face face = faceOf(face_);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (key_.slanted) {
        flags |= FT_LOAD_NO_BITMAP;  // the slant needs the outline
    }
    // An unmapped character has index 0, which loads the missing-glyph box rather than failing.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), flags) != 0) {
        return blankGlyph(metrics_);
    }
    FT_GlyphSlot slot = face->glyph;
    if (key_.slanted && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (key_.emboldened) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (key_.thickened && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Thicker strokes, centred where they were; the file's bold width stays.
        const FT_Pos strength = std::max<FT_Pos>(32, face->size->metrics.x_ppem * 64 / 16);
        // Strength is in 1/64 pixel: 12 pixels per em give 12 * 64 / 16 = 48, or 0.75 pixel, and
        // from 8 down the minimum of 32 holds.
        FT_Outline_EmboldenXY(&slot->outline, strength, strength / 2);
        FT_Outline_Translate(&slot->outline, -strength / 2, 0);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return blankGlyph(metrics_);
    }
    Glyph g;
    // Advances come in 1/64 pixel: 480 (7.5 pixels) becomes (480 + 32) >> 6 = 8.
    g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<std::int32_t>(b.width);
    g.rows = static_cast<std::int32_t>(b.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    // The highest gray level, kept at 1 or more so that the division below cannot be by zero.
    const int grays = b.num_grays > 1 ? b.num_grays - 1 : 1;
    for (std::int32_t y = 0; y < g.rows; ++y) {
        // Rows are pitch bytes apart, which can differ from the width because of padding or packed
        // bits.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        for (std::int32_t x = 0; x < g.width; ++x) {
            std::uint8_t value = 0;
            if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels to a byte, leftmost in the top bit: x = 10 is bit 5 of byte 1.
                value = ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? 255 : 0;
            } else if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
                value = static_cast<std::uint8_t>(row[x] * 255 / grays);
            }
            g.coverage[static_cast<std::size_t>(y) * g.width + x] = value;
        }
    }
    return g;
}

std::int32_t RealFont::width(std::u16string_view text) const {
    std::int32_t total = 0;
    for (std::size_t i = 0; i < text.size();) {
        // nextCodePoint moves i on, by two for a surrogate pair.
        total += advance(nextCodePoint(text, i));
    }
    return total;
}

std::int32_t RealFont::dialogAverageWidth() const {
    static constexpr std::u16string_view kLetters =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Adding half of 52 rounds to nearest: a total of 338 (6.5 each) gives 7.
    return (width(kLetters) + 26) / 52;
}

}  // namespace sim::ui::gdi
