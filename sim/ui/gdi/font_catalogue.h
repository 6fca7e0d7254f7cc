#pragma once
// Which typefaces a machine has, and which font files of the host draw them.
//
// The programs ask for faces by name ("MS Sans Serif", "MS Shell Dlg", "Tahoma", "Arial"). Each
// machine has the faces its platform ships, and its font mapper takes every other name as the
// platform does:
//
// - The handheld's platform ships Tahoma (regular and bold) and nothing else the programs name,
//   so "MS Sans Serif", "MS Shell Dlg" and any unknown face are drawn in Tahoma, as its font
//   mapper substitutes the system face for a face it lacks.
// - The PC has "MS Sans Serif" (the raster dialog font, 13, 16 and 20 pixels), Tahoma and
//   Arial; "MS Shell Dlg" is substituted by "MS Sans Serif", and an unknown face falls back
//   to Arial, the desktop's proportional Swiss face.
//
// The host files are metric-compatible stand-ins from Debian: Wine's own ms_sans_serif.ttf,
// tahoma.ttf and tahomabd.ttf (fonts-wine), and Liberation Sans for Arial (fonts-liberation2).
// Where a file is missing, DejaVu Sans (fonts-dejavu-core) draws in its place; where that is
// missing too, text is measured but not drawn.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/windows.h"

namespace sim::ui::gdi {

// The files of one face; empty where the face has no such style (it is then synthesised).
struct FaceFiles {
    std::u16string_view name;
    std::string_view regular;
    std::string_view bold;
    std::string_view italic;
    std::string_view boldItalic;
    // The bold file has the bold face's widths but the regular face's strokes (Wine's Tahoma
    // Bold): its strokes are thickened as they are drawn, its widths kept.
    bool thinBoldStrokes = false;
};

struct FaceSubstitute {
    std::u16string_view asked;
    std::u16string_view drawnAs;
};

struct FontCatalogue {
    std::span<const FaceFiles> faces;
    std::span<const FaceSubstitute> substitutes;
    // The face for any name the machine does not have.
    std::u16string_view fallback;
    // What a context draws with before a program selects a font (the system font).
    platform::LogFont systemFont;

    // The face that draws `name` on this machine (never null: the fallback at worst).
    const FaceFiles& resolve(std::u16string_view name) const;
};

enum class FontSet { Handheld, Pc };
const FontCatalogue& fontCatalogue(FontSet set);

// Where a file is missing: a face every Debian desktop has.
inline constexpr std::string_view kLastResortFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace sim::ui::gdi
