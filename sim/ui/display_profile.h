#pragma once
// What a machine's screen is like: its size, its resolution, the pixel sizes of the pieces the
// system draws around windows, and the dialog base units.
//
// Dialog base units are the pixels of 4 horizontal and 8 vertical dialog units in the 8-point
// dialog font; a template in another point size scales them in proportion.
//
// - Handheld: 480 x 640 at 192 dots per inch, rotatable. Base units 12 x 24, so a dialog of
//   160 x 200 units is 480 x 600 pixels and fills the screen below the 40-pixel task bar, as the
//   setup sheets do by their template size. Menu bars are 52 pixels high at the bottom.
// - PC: 1024 x 768 at 96 dots per inch, fixed. Base units 6 x 13, the classic figures of the
//   8-point dialog font; the task bar is 30 pixels at the bottom.
//
// The base units are the device's own figures, and the dialog font is realised to match them:
// its cell is the vertical base unit (a line of text is 8 dialog units high, as the templates
// are laid out). On the PC, 8-point "MS Sans Serif" is the 13-pixel raster face, 6 x 13 exactly.
// On the handheld, 8 points at 192 dots per inch are 21.3 pixels; Tahoma at 21 pixels per em has
// a 25-pixel cell (21 + 4), one more than the 24 with which a 200-unit sheet fills the 600 pixels
// below the task bar and three lines fill 24 units, as the setup screens are laid out. The
// dialog font therefore takes the 24-pixel cell (20 pixels per em, 11 pixels on average).
#include <cstdint>
#include <string_view>

#include "sim/ui/gdi/font_catalogue.h"
#include "sim/ui/theme.h"

namespace sim::ui {

struct DisplayProfile {
    std::int32_t width = 0;  // in the default orientation
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    std::int32_t baseUnitX = 6;
    std::int32_t baseUnitY = 13;
    std::int32_t taskBarHeight = 0;
    bool taskBarAtTop = false;
    std::int32_t menuBarHeight = 0;
    std::int32_t captionHeight = 19;
    std::int32_t borderWidth = 1;
    std::int32_t dialogFrameWidth = 3;
    std::int32_t thickFrameWidth = 4;
    std::int32_t iconSize = 32;
    bool rotatable = false;
    // The handheld's shell: minimised windows come back when brought to the foreground, and
    // the shell calls work.
    bool handheldShell = false;
    std::u16string_view dialogClassName = u"#32770";
    // What dialogs erase their background with (0x00RRGGBB).
    std::uint32_t dialogColor = 0xECE9D8;
    // The faces the machine has, and how its system draws.
    gdi::FontSet fonts = gdi::FontSet::Pc;
    const Theme* theme = &kPcTheme;
};

constexpr DisplayProfile handheldDisplayProfile() {
    DisplayProfile p;
    p.width = 480;
    p.height = 640;
    p.dpi = 192;
    p.baseUnitX = 12;
    p.baseUnitY = 24;
    p.taskBarHeight = 40;
    p.taskBarAtTop = true;
    p.menuBarHeight = 52;
    p.captionHeight = 32;
    p.borderWidth = 1;
    p.dialogFrameWidth = 2;
    p.thickFrameWidth = 3;
    p.iconSize = 64;
    p.rotatable = true;
    p.handheldShell = true;
    p.dialogClassName = u"Dialog";
    p.dialogColor = 0xFFFFFF;
    p.fonts = gdi::FontSet::Handheld;
    p.theme = &kHandheldTheme;
    return p;
}

constexpr DisplayProfile pcDisplayProfile() {
    DisplayProfile p;
    p.width = 1024;
    p.height = 768;
    p.taskBarHeight = 30;
    return p;
}

}  // namespace sim::ui
