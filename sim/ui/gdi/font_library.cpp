/*
 * Turns a logical font into a measured FreeType font and reuses it for equal requests. realise()
 * chooses a file and a pixel size, collects them in a key and searches the fonts already made;
 * make() opens a face only when none matches. file() reads each path once and keeps its bytes and
 * basic measures. If no file can be used, the font gets estimated metrics and no face.
 */
#include "sim/ui/gdi/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sim::ui::gdi {

namespace {

// Weight 550 still uses the regular style; 551 is the first to count as bold.
constexpr std::int32_t kBoldFrom = 551;

FT_Library libraryOf(void* library) {
    return static_cast<FT_Library>(library);
}

// a * b / c rounded half up, for scaling font units to pixels.
std::int32_t scale(std::int32_t a, std::int32_t b, std::int32_t c) {
    // With 5 * 3 / 2 the code computes (15 + 1) / 2 = 8. The product is 64-bit, and a divisor of
    // zero or less gives 0.
    if (c <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b + c / 2) / c);
}

// Bold italic without a file of its own uses whichever of the bold and italic files exists alone.
// If both exist, neither is preferred and the regular file is returned, with both styles
// synthesised by the caller's flags.
std::string_view styleFile(const FaceFiles& face, bool bold, bool italic) {
    if (bold && italic && !face.boldItalic.empty()) {
        return face.boldItalic;
    }
    if (bold && !face.bold.empty() && (!italic || face.italic.empty())) {
        return face.bold;
    }
    if (italic && !face.italic.empty() && (!bold || face.bold.empty())) {
        return face.italic;
    }
    return face.regular;
}

// Metrics for a font whose file could not be opened: proportions of a common sans-serif face.
FontMetrics estimated(std::int32_t em, const RealFontKey& key) {
    // For an em of 16 this gives ascent 16, descent 3, height 19, internal leading 3 and average
    // width 9.
    FontMetrics m;
    m.ascent = scale(em, 100, 100);
    m.descent = scale(em, 21, 100);
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - em;
    m.averageWidth = scale(em, 55, 100);
    m.maxWidth = em;
    m.weight = key.weight;
    m.italic = key.italic;
    m.underline = key.underline;
    m.strikeOut = key.strikeOut;
    m.underlineOffset = std::max(1, m.descent / 2);
    m.strikeOffset = m.ascent / 3;
    return m;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    // Never destroyed: fonts held by other statics may outlive any order of destruction.
    static FontLibrary* const library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    }
}

FontLibrary::~FontLibrary() {
    // Fonts are dropped first, because FT_Done_FreeType also destroys the faces opened from the
    // library.
    fonts_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(libraryOf(library_));
    }
}

FontLibrary::FileInfo& FontLibrary::file(const std::string& path) {
    auto found = files_.find(path);
    if (found != files_.end()) {
        return found->second;
    }
    // The entry is made before reading, so a missing or unreadable file is remembered as not
    // present and not tried again.
    FileInfo& info = files_[path];
    std::ifstream in(path, std::ios::binary);
    info.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    FT_Face face = nullptr;
    // FreeType does not copy a memory font, so the bytes must stay unchanged in the entry for as
    // long as a face made from them is open.
    if (library_ == nullptr || info.bytes.empty() ||
        FT_New_Memory_Face(libraryOf(library_), info.bytes.data(),
                           static_cast<FT_Long>(info.bytes.size()), 0, &face) != 0) {
        info.bytes.clear();
        return info;
    }
    info.present = true;
    info.scalable = FT_IS_SCALABLE(face);
    info.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. The fallback negates the descender,
    // which is normally negative below the baseline, while winDescent is kept positive.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        info.winAscent = os2->usWinAscent;
        info.winDescent = os2->usWinDescent;
    } else {
        info.winAscent = face->ascender;
        info.winDescent = -face->descender;
    }
    for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
        info.strikes.push_back(face->available_sizes[i].height);
    }
    // realise() relies on ascending order to find the largest strike that fits.
    std::sort(info.strikes.begin(), info.strikes.end());
    FT_Done_Face(face);
    return info;
}

RealFontPtr FontLibrary::realise(const FaceFiles& face, const platform::LogFont& font,
                                 std::int32_t defaultHeight) {
    // Held through file() and make() too, since opening faces on one FreeType library must be
    // serialised and both caches change here.
    const std::lock_guard guard(lock_);
    RealFontKey key;
    const std::int32_t asked = font.lfWeight != 0 ? font.lfWeight : platform::kFwNormal;
    const bool bold = asked >= kBoldFrom;
    const bool italic = font.lfItalic != 0;
    // A request for 600 becomes 700, so it shares a cached font with a plain bold request.
    key.weight = bold ? std::max(asked, std::int32_t{platform::kFwBold}) : asked;
    key.italic = italic;
    key.underline = font.lfUnderline != 0;
    key.strikeOut = font.lfStrikeOut != 0;
    std::string path(styleFile(face, bold, italic));
    FileInfo* info = &file(path);
    // If the last resort is missing as well, key.file stays empty, which tells make() to estimate.
    if (!info->present) {
        path = kLastResortFont;
        info = &file(path);
    }
    if (info->present) {
        key.file = path;
        // Each flag is set when the chosen file lacks the requested style, so a bold italic Tahoma
        // drawn from the bold file is slanted but not emboldened.
        key.emboldened = bold && path != face.bold && path != face.boldItalic;
        key.slanted = italic && path != face.italic && path != face.boldItalic;
        key.thickened = face.thinBoldStrokes && (path == face.bold || path == face.boldItalic);
    }
    // Zero asks for the default, taken as a character height whatever its sign.
    const std::int32_t height = font.lfHeight != 0 ? font.lfHeight : -std::abs(defaultHeight);
    const std::int32_t cellOfFace = std::max(info->winAscent + info->winDescent, 1);
    if (!info->present || info->scalable) {
        // A negative height is the em size itself; a positive one is a cell to be scaled down.
        // With 2048 units per em and a cell of 2400 units, height 24 gives 20 pixels.
        key.size = height < 0 ? -height : scale(height, info->unitsPerEm, cellOfFace);
        key.size = std::clamp(key.size, 1, 2048);
    } else {
        // A raster face: the largest strike no taller than the cell asked for.
        const std::int32_t cell = height > 0 ? height : scale(-height, cellOfFace, info->unitsPerEm);
        key.raster = true;
        // Starting from the smallest strike covers cells below all of them. With strikes 13, 16
        // and 20, a cell of 18 picks 16 and a cell of 10 picks 13.
        key.size = info->strikes.front();
        for (std::int32_t strike : info->strikes) {
            if (strike <= cell) {
                key.size = strike;
            }
        }
    }
    for (const RealFontPtr& made : fonts_) {
        if (made->key() == key) {
            return made;
        }
    }
    // The whole cache is dropped at the limit; fonts still held by callers live on through their
    // shared pointers.
    if (fonts_.size() >= kFontsKept) {
        fonts_.clear();
    }
    RealFontPtr made = make(key, *info);
    fonts_.push_back(made);
    return made;
}

RealFontPtr FontLibrary::make(const RealFontKey& key, FileInfo& info) {
    FT_Face face = nullptr;
    // Each font opens its own face, because the selected size is state of the face.
    if (key.file.empty() ||
        FT_New_Memory_Face(libraryOf(library_), info.bytes.data(),
                           static_cast<FT_Long>(info.bytes.size()), 0, &face) != 0) {
        return std::make_shared<RealFont>(key, nullptr, estimated(key.size, key), lock_);
    }
    FontMetrics m;
    m.weight = key.weight;
    m.italic = key.italic;
    m.underline = key.underline;
    m.strikeOut = key.strikeOut;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (key.raster) {
        for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
            if (face->available_sizes[i].height == key.size) {
                FT_Select_Size(face, i);
            }
        }
        // FreeType gives these in 1/64 pixel; adding 32 before the shift rounds to nearest, so 864
        // (13.5) becomes 14.
        m.ascent = static_cast<std::int32_t>((face->size->metrics.ascender + 32) >> 6);
        m.descent = static_cast<std::int32_t>((-face->size->metrics.descender + 32) >> 6);
        m.height = m.ascent + m.descent;
        m.internalLeading = std::max(0, m.height - key.size);
        m.maxWidth = static_cast<std::int32_t>((face->size->metrics.max_advance + 32) >> 6);
        m.underlineOffset = std::max(1, m.descent / 2);
        m.strikeOffset = m.ascent / 3;
    } else {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(key.size));
        m.ascent = scale(info.winAscent, key.size, info.unitsPerEm);
        m.descent = scale(info.winDescent, key.size, info.unitsPerEm);
        m.height = m.ascent + m.descent;
        m.internalLeading = std::max(0, m.height - key.size);
        m.maxWidth = scale(face->max_advance_width, key.size, info.unitsPerEm);
        // The font's underline position is negative below the baseline, so it is negated into a
        // downward offset of at least one pixel.
        m.underlineOffset = std::max(1, scale(-face->underline_position, key.size, info.unitsPerEm));
        m.lineThickness =
            std::max(1, scale(face->underline_thickness, key.size, info.unitsPerEm));
        m.strikeOffset = os2 != nullptr && os2->version != 0xFFFF
                             ? scale(os2->yStrikeoutPosition, key.size, info.unitsPerEm)
                             : m.ascent / 3;
    }
    // The size must already be set here, as the width of "x" is measured at it. If that glyph
    // fails to load, averageWidth keeps its default.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 && !key.raster) {
        m.averageWidth = scale(os2->xAvgCharWidth, key.size, info.unitsPerEm);
    } else if (FT_Load_Char(face, 'x', FT_LOAD_DEFAULT) == 0) {
        // Raster faces give the width of "x" as their average, as the platform reports it.
        m.averageWidth = static_cast<std::int32_t>((face->glyph->advance.x + 32) >> 6);
    }
    return std::make_shared<RealFont>(key, face, m, lock_);
}

}  // namespace sim::ui::gdi
