#pragma once
// The host process's fonts: FreeType, the face files read once, and the realised fonts, shared
// by every machine and every simulation of the process (simulations may run on several host
// threads; every FreeType call here holds one lock).
//
// Realising is the font mapper's choice for one request: the style file nearest the weight and
// slant asked for (bold above weight 550, as the nearest of the 400 and 700 a face ships),
// emboldened or slanted where the face has no such file; the size from the height, a negative
// height being the character height (pixels per em) and a positive one the cell height, which
// the face's ascent and descent divide; for a raster face the largest strike no taller than the
// cell asked for, or its smallest. The width field is not used (no condensed or widened faces).
//
// The cache keeps at most kFontsKept fonts; past that it starts afresh (fonts in use stay alive
// with their users), so no session grows it without bound. The library lives as long as the
// process.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "sim/ui/gdi/font_catalogue.h"
#include "sim/ui/gdi/real_font.h"

namespace sim::ui::gdi {

class FontLibrary {
public:
    static constexpr std::size_t kFontsKept = 256;

    static FontLibrary& instance();

    // Never null: a font whose file is missing is measured without being drawn.
    // `defaultHeight` is the character height taken for a height of 0.
    RealFontPtr realise(const FaceFiles& face, const platform::LogFont& font,
                        std::int32_t defaultHeight);

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    // What the mapper needs to know of a face file before it picks a size.
    struct FileInfo {
        bool present = false;
        bool scalable = true;
        std::int32_t unitsPerEm = 2048;
        std::int32_t winAscent = 0;
        std::int32_t winDescent = 0;
        std::vector<std::int32_t> strikes;  // raster faces: the strike heights, ascending
        std::vector<unsigned char> bytes;
    };

    FontLibrary();
    ~FontLibrary();
    FileInfo& file(const std::string& path);
    RealFontPtr make(const RealFontKey& key, FileInfo& info);

    std::recursive_mutex lock_;
    void* library_ = nullptr;  // FT_Library
    std::map<std::string, FileInfo> files_;
    std::vector<RealFontPtr> fonts_;
};

}  // namespace sim::ui::gdi
