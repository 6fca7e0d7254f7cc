#pragma once
// How a machine's system draws its controls, frames and shell: the colours (0x00RRGGBB) and
// the sizes in pixels, one table a machine. The handheld's are those of its platform's shell at
// 192 dots per inch (lines two pixels wide, a 26-pixel check box and scroll bar); the PC's are
// the desktop's at 96 dots per inch.
#include <cstdint>

namespace sim::ui {

struct Theme {
    // --- Colours ---
    std::uint32_t desktop;     // behind every window
    std::uint32_t window;      // edits, lists, check box insides
    std::uint32_t windowText;
    std::uint32_t face;        // buttons, arrows
    std::uint32_t readOnly;    // read-only and disabled edits
    std::uint32_t faceEnd;     // the lower end of a button face's gradient
    std::uint32_t light;       // lit edges
    std::uint32_t shadow;      // shaded edges
    std::uint32_t darkShadow;  // button outlines, arrows
    std::uint32_t frame;       // one-line borders of edits and lists
    std::uint32_t grayText;    // what a disabled control says
    std::uint32_t highlight;   // chosen list items, the pressed button
    std::uint32_t highlightText;
    std::uint32_t groupLine;
    std::uint32_t tabInactive;
    std::uint32_t progress;
    std::uint32_t captionActive;
    std::uint32_t captionActiveEnd;
    std::uint32_t captionInactive;
    std::uint32_t captionInactiveEnd;
    std::uint32_t captionText;
    std::uint32_t taskBar;
    std::uint32_t taskBarEnd;
    std::uint32_t taskBarText;
    std::uint32_t menuBar;
    std::uint32_t menuBarEnd;
    // --- Sizes ---
    std::int32_t line;         // width of borders, outlines and marks
    std::int32_t checkBox;     // side of a check box, diameter of a radio button
    std::int32_t checkGap;     // between the mark and the text
    std::int32_t scrollBar;    // width of a vertical scroll bar and a drop-down's arrow button
    std::int32_t editMargin;   // between an edit's border and its text
    std::int32_t listItemPad;  // added to the font's cell for one list item
    std::int32_t groupInset;   // from a group box's left edge to its title
    std::int32_t corner;       // radius of button corners
    std::int32_t captionFont;  // character height of title bar and task bar titles (Tahoma, bold)
};

inline constexpr Theme kHandheldTheme{
    .desktop = 0x000000,
    .window = 0xFFFFFF,
    .windowText = 0x000000,
    .face = 0xF2F2F2,
    .readOnly = 0xE6E6E6,
    .faceEnd = 0xD4D4D4,
    .light = 0xFFFFFF,
    .shadow = 0x8C8C8C,
    .darkShadow = 0x3C3C3C,
    .frame = 0x5A5A5A,
    .grayText = 0x9A9A9A,
    .highlight = 0x1C63C6,
    .highlightText = 0xFFFFFF,
    .groupLine = 0x8C8C8C,
    .tabInactive = 0xDADADA,
    .progress = 0x2B7FD8,
    .captionActive = 0x2B6FCF,
    .captionActiveEnd = 0x0C3C86,
    .captionInactive = 0x8A8A8A,
    .captionInactiveEnd = 0x5A5A5A,
    .captionText = 0xFFFFFF,
    .taskBar = 0x4A4A4A,
    .taskBarEnd = 0x0A0A0A,
    .taskBarText = 0xFFFFFF,
    .menuBar = 0x4A4A4A,
    .menuBarEnd = 0x0A0A0A,
    .line = 2,
    .checkBox = 26,
    .checkGap = 8,
    .scrollBar = 26,
    .editMargin = 4,
    .listItemPad = 6,
    .groupInset = 16,
    .corner = 4,
    .captionFont = 20,
};

inline constexpr Theme kPcTheme{
    .desktop = 0x3A6EA5,
    .window = 0xFFFFFF,
    .windowText = 0x000000,
    .face = 0xFDFDFB,
    .readOnly = 0xECE9D8,
    .faceEnd = 0xE3E2DA,
    .light = 0xFFFFFF,
    .shadow = 0xACA899,
    .darkShadow = 0x003C74,
    .frame = 0x7F9DB9,
    .grayText = 0xACA899,
    .highlight = 0x316AC5,
    .highlightText = 0xFFFFFF,
    .groupLine = 0xD0D0BF,
    .tabInactive = 0xECE9D8,
    .progress = 0x2FC22F,
    .captionActive = 0x3D95FF,
    .captionActiveEnd = 0x0054E3,
    .captionInactive = 0xA6C3F5,
    .captionInactiveEnd = 0x7A96DF,
    .captionText = 0xFFFFFF,
    .taskBar = 0x3F8CF3,
    .taskBarEnd = 0x245EDC,
    .taskBarText = 0xFFFFFF,
    .menuBar = 0xECE9D8,
    .menuBarEnd = 0xECE9D8,
    .line = 1,
    .checkBox = 13,
    .checkGap = 4,
    .scrollBar = 17,
    .editMargin = 2,
    .listItemPad = 2,
    .groupInset = 8,
    .corner = 3,
    .captionFont = 11,
};

}  // namespace sim::ui
