/*
 * Holds the fixed face tables of the two machines and picks the face that draws a requested name.
 * A lookup first applies the machine's substitutes, then searches its faces, then tries the
 * fallback name. The tables have static storage, so the spans, views and references handed out
 * stay valid.
 */
#include "sim/ui/gdi/font_catalogue.h"

#include <algorithm>

namespace sim::ui::gdi {
namespace {

// Joins adjacent string literals, so the argument must itself be a literal.
#define TALVIK_WINE(file) "/usr/share/wine/fonts/" file
#define TALVIK_LIBERATION(file) "/usr/share/fonts/truetype/liberation2/" file

// No italic files are listed, so italics are slanted when drawn. The final true marks the bold
// file's strokes as too thin.
constexpr FaceFiles kTahoma{u"Tahoma", TALVIK_WINE("tahoma.ttf"), TALVIK_WINE("tahomabd.ttf"), "",
                            "", true};
constexpr FaceFiles kMsSansSerif{u"MS Sans Serif", TALVIK_WINE("ms_sans_serif.ttf"), "", "", ""};
constexpr FaceFiles kSystem{u"System", TALVIK_WINE("system.ttf"), "", "", ""};
constexpr FaceFiles kArial{u"Arial", TALVIK_LIBERATION("LiberationSans-Regular.ttf"),
                           TALVIK_LIBERATION("LiberationSans-Bold.ttf"),
                           TALVIK_LIBERATION("LiberationSans-Italic.ttf"),
                           TALVIK_LIBERATION("LiberationSans-BoldItalic.ttf")};

#undef TALVIK_WINE
#undef TALVIK_LIBERATION

// The first entry in each list is also what resolve returns if even the fallback name is not
// found, so a list must not be empty.
constexpr FaceFiles kHandheldFaces[] = {kTahoma};
constexpr FaceFiles kPcFaces[] = {kMsSansSerif, kTahoma, kArial, kSystem};
constexpr FaceSubstitute kPcSubstitutes[] = {{u"MS Shell Dlg", u"MS Sans Serif"},
                                             {u"MS Shell Dlg 2", u"Tahoma"}};

// A positive height asks for a cell height, a negative one for a character height. Names are cut
// to leave the last element for the terminator.
constexpr platform::LogFont systemFont(std::int32_t height, std::int32_t weight,
                                       std::u16string_view face) {
    platform::LogFont f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = platform::kDefaultCharset;
    for (std::size_t i = 0; i < face.size() && i + 1 < platform::kLfFaceSize; ++i) {
        f.lfFaceName[i] = face[i];
    }
    return f;
}

// The handheld's system font is its dialog font, Tahoma at 8 points with the 24-pixel cell of
// the device's base units; the PC's is the raster "System" face (a bold face of its own), 16
// pixels high.
const FontCatalogue kHandheld{kHandheldFaces, {}, u"Tahoma",
                              systemFont(24, platform::kFwNormal, u"Tahoma")};
const FontCatalogue kPc{kPcFaces, kPcSubstitutes, u"Arial",
                        systemFont(16, platform::kFwNormal, u"System")};

// Folds ASCII letters only; other characters must match exactly.
bool sameName(std::u16string_view a, std::u16string_view b) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

}  // namespace

// Substitution happens once, so a substitute's target is not itself looked up as a substitute. On
// the PC "ms shell dlg" becomes "MS Sans Serif" and finds that face; the handheld has no
// substitutes, so the same name ends at Tahoma.
const FaceFiles& FontCatalogue::resolve(std::u16string_view name) const {
    for (const FaceSubstitute& s : substitutes) {
        if (sameName(s.asked, name)) {
            name = s.drawnAs;
            break;
        }
    }
    for (const FaceFiles& face : faces) {
        if (sameName(face.name, name)) {
            return face;
        }
    }
    for (const FaceFiles& face : faces) {
        if (sameName(face.name, fallback)) {
            return face;
        }
    }
    return faces.front();
}

const FontCatalogue& fontCatalogue(FontSet set) {
    return set == FontSet::Handheld ? kHandheld : kPc;
}

}  // namespace sim::ui::gdi
