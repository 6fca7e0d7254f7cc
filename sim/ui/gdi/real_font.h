#pragma once
// A font as the font mapper realised it: one face file at one pixel size, with the metrics a
// program reads (ascent, descent, cell height, average width) and the glyphs that draw it,
// rasterised once by FreeType and kept. Realised fonts are shared by every machine of the host
// process and are safe to use from several host threads.
//
// Metrics follow the platform's rules for TrueType faces: the ascent and descent are the
// face's Windows ascent and descent scaled to the size and rounded, the cell height their sum,
// the internal leading what the cell has above the character height. Raster faces (the
// bitmap-only "MS Sans Serif") take their strike's own metrics. Advances are whole pixels, as
// the hinted widths the platform lays text out with.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sim::ui::gdi {

struct Glyph {
    std::int32_t left = 0;  // from the pen position to the bitmap's first column
    std::int32_t top = 0;   // from the baseline up to the bitmap's first row
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::int32_t advance = 0;
    std::vector<std::uint8_t> coverage;  // rows x width, 0 (none) to 255 (full)
};

struct FontMetrics {
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t height = 0;  // ascent + descent: the cell, one line of text
    std::int32_t internalLeading = 0;
    std::int32_t averageWidth = 0;  // the face's average character width at this size
    std::int32_t maxWidth = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int32_t underlineOffset = 1;  // below the baseline
    std::int32_t lineThickness = 1;
    std::int32_t strikeOffset = 0;  // above the baseline
};

// What a realised font is made from; equal keys give the same font.
struct RealFontKey {
    std::string file;      // empty: no file could be opened, text is measured only
    std::int32_t size = 0;  // pixels per em (scalable faces) or the strike's height (raster)
    bool raster = false;
    bool emboldened = false;  // bold asked of a face without a bold file
    bool slanted = false;     // italic asked of a face without an italic file
    bool thickened = false;   // a bold file whose strokes are the regular face's
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const RealFontKey&, const RealFontKey&) = default;
};

class RealFont {
public:
    // Made by the font library, which opens the face and passes it in.
    RealFont(RealFontKey key, void* face, FontMetrics metrics, std::recursive_mutex& lock);
    ~RealFont();
    RealFont(const RealFont&) = delete;
    RealFont& operator=(const RealFont&) = delete;

    const RealFontKey& key() const { return key_; }
    const FontMetrics& metrics() const { return metrics_; }
    bool drawable() const { return face_ != nullptr; }

    // The glyph of a character (the face's missing-glyph box when it has none). The reference
    // stays valid as long as the font.
    const Glyph& glyph(char32_t c) const;
    std::int32_t advance(char32_t c) const { return glyph(c).advance; }
    std::int32_t width(std::u16string_view text) const;
    // The average width of the 52 Latin letters, rounded as dialog base units take it.
    std::int32_t dialogAverageWidth() const;

private:
    Glyph render(char32_t c) const;

    RealFontKey key_;
    void* face_;  // the FreeType face, private to this font
    FontMetrics metrics_;
    std::recursive_mutex& lock_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

using RealFontPtr = std::shared_ptr<const RealFont>;

}  // namespace sim::ui::gdi
