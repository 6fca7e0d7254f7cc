// The tables generated from the sample script hold every construct exactly as the script
// states it: the resource compiler's output read back, decoded and linked into the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_art.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tools/rc/include/talvik_rc.h"

namespace tools::rc {
namespace {

using platform::NameOrId;
using sim::ui::sample::kSampleResources;
namespace art = sim::ui::sample;

// Points into the linked table, so the result stays valid for the whole run; null when no dialog
// has the id, which callers check before use.
const platform::DialogTemplate* dialog(std::uint16_t id) {
    for (const auto& d : kSampleResources.dialogs) {
        if (platform::sameName(d.id, id)) {
            return &d;
        }
    }
    return nullptr;
}

const platform::BitmapResource* bitmap(std::uint16_t id) {
    for (const auto& b : kSampleResources.bitmaps) {
        if (platform::sameName(b.id, id)) {
            return &b;
        }
    }
    return nullptr;
}

// Text for failure messages only: "#5" for the number 5, otherwise the name with each 16-bit unit
// narrowed to a char.
std::string show(const NameOrId& name) {
    if (name.isOrdinal) {
        return "#" + std::to_string(name.ordinal);
    }
    return std::string(name.name.begin(), name.name.end());  // ASCII in this sample
}

// The colour of one pixel of a bitmap, read straight from its rows.
std::uint32_t pixelAt(const platform::BitmapResource& b, int x, int y) {
    // Rows are stored bottom first unless the bitmap is top-down: with a height of 4, y = 0 is
    // stored row 3. The coordinates are not checked, so x and y must lie inside the bitmap.
    const int row = b.topDown ? y : b.height - 1 - y;
    const std::uint8_t* line = b.pixels.data() + static_cast<std::size_t>(row) * b.stride;
    // An 8-bit pixel is an index into the palette. Any other depth is read as 24 bits, which is
    // the only other one in the sample.
    if (b.bitsPerPixel == 8) {
        return b.palette[line[x]];
    }
    // Bytes are stored blue, green, red: 11 22 33 in hex becomes 0x332211.
    const std::uint8_t* p = line + 3 * x;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Checks the fields of the header only; the controls of the same dialog have their own test below.
TEST(SampleTables, ExtendedDialogHeader) {
    const platform::DialogTemplate* d = dialog(IDD_SAMPLE);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->extended);
    EXPECT_EQ(d->style, static_cast<std::uint32_t>(DS_SETFONT | DS_MODALFRAME | WS_POPUP |
                                                   WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(d->exStyle, static_cast<std::uint32_t>(WS_EX_TOPMOST));
    // Comparing the four numbers as one vector makes a failure print the whole rectangle.
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{10, 20, 160, 200}));
    EXPECT_TRUE(d->menu.none());
    EXPECT_TRUE(d->windowClass.none());
    EXPECT_EQ(d->caption, u"Barcode Setup");
    EXPECT_TRUE(d->font.present);
    EXPECT_EQ(d->font.pointSize, 8);
    EXPECT_EQ(d->font.weight, 700);
    EXPECT_TRUE(d->font.italic);
    EXPECT_EQ(d->font.charset, 1);
    EXPECT_EQ(d->font.face, u"MS Sans Serif");
}

TEST(SampleTables, EveryControlOfTheDialog) {
    // The two styles shared by every control of the sample, so each row below lists only what it
    // adds.
    constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
    // Class and text can each be a number or a string: a picture control's text is the number of
    // its bitmap or icon. Empty braces stand for a control without text.
    struct Expected {
        NameOrId windowClass;
        NameOrId text;
        std::uint32_t id;
        std::uint32_t style;
        std::uint32_t exStyle;
        int x, y, cx, cy;
    };
    // Statements without a class (DEFPUSHBUTTON, LTEXT, ...) carry the class atom and the
    // compiler's default styles; class names of the predefined classes become atoms too.
    const Expected expected[] = {
        {platform::kClassAtomButton, u"Apply", IDC_APPLY, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
         5, 5, 50, 14},
        {platform::kClassAtomButton, u"Power Down Barcode\nand Exit", IDC_TWO_LINES,
         kChild | WS_TABSTOP | BS_MULTILINE, 0, 60, 5, 95, 25},
        {platform::kClassAtomButton, u"Beep On", IDC_CHECK, kChild | WS_TABSTOP | BS_AUTOCHECKBOX,
         0, 5, 35, 60, 10},
        {platform::kClassAtomButton, u"Mode", IDC_MODE_GROUP, kChild | BS_GROUPBOX, 0, 2, 45, 100,
         22},
        {platform::kClassAtomButton, u"Scan", IDC_RADIO_SCAN,
         kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 5, 53, 40, 10},
        {platform::kClassAtomButton, u"Aim", IDC_RADIO_AIM, kChild | BS_AUTORADIOBUTTON, 0, 50, 53,
         40, 10},
        {platform::kClassAtomStatic, u"Left", IDC_LEFT_TEXT, kChild | WS_GROUP | SS_LEFT, 0, 5, 70,
         40, 8},
        {platform::kClassAtomStatic, u"Firmware Version:", IDC_RIGHT_TEXT,
         kChild | WS_GROUP | SS_RIGHT, 0, 0, 80, 70, 6},
        {platform::kClassAtomStatic, u"Powering on barcode module...", IDC_CENTRE_TEXT,
         kChild | WS_GROUP | SS_CENTER, 0, 5, 90, 150, 8},
        {platform::kClassAtomStatic, std::uint16_t{IDB_COLOUR}, IDC_PICTURE,
         kChild | SS_BITMAP | SS_NOTIFY, 0, 5, 100, 20, 20},
        {platform::kClassAtomStatic, std::uint16_t{IDI_KEY}, IDC_ICON, kChild | SS_ICON | SS_NOTIFY,
         0, 30, 100, 21, 20},
        {platform::kClassAtomEdit,
         {},
         IDC_STATUS,
         kChild | WS_TABSTOP | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL,
         0,
         5,
         125,
         150,
         12},
        {platform::kClassAtomComboBox,
         {},
         IDC_LIST,
         kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
         0,
         5,
         140,
         80,
         60},
        {u"msctls_updown32", {}, IDC_UPDOWN, kChild | UDS_ARROWKEYS, 0, 90, 140, 10, 14},
        {u"SysTabControl32",
         {},
         IDC_TABS,
         kChild | TCS_FIXEDWIDTH,
         WS_EX_CLIENTEDGE,
         0,
         160,
         160,
         20},
        {u"msctls_progress32",
         {},
         IDC_PROGRESS,
         kChild | WS_BORDER | PBS_SMOOTH,
         0,
         5,
         185,
         150,
         8},
    };
    const platform::DialogTemplate* d = dialog(IDD_SAMPLE);
    ASSERT_NE(d, nullptr);
    // The loop indexes the items by the expected count, so a different count must end the test
    // before it. It also catches extra controls.
    ASSERT_EQ(d->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const platform::DialogItem& item = d->items[i];
        SCOPED_TRACE("control " + std::to_string(e.id));
        EXPECT_TRUE(platform::sameName(item.windowClass, e.windowClass)) << show(item.windowClass);
        // Checked apart from sameName so that a class atom and a class name, or a picture number
        // and a caption, can never pass for each other.
        EXPECT_EQ(item.windowClass.isOrdinal, e.windowClass.isOrdinal);
        EXPECT_TRUE(platform::sameName(item.text, e.text)) << show(item.text);
        EXPECT_EQ(item.text.isOrdinal, e.text.isOrdinal);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.style, e.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, e.exStyle);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        // None of the controls in the sample carries extra creation data.
        EXPECT_TRUE(item.creationData.empty());
    }
}

// The same kind of check for a dialog in the form without extended fields, which must be
// recognised as such and still deliver its font and its single control.
TEST(SampleTables, OlderDialogForm) {
    const platform::DialogTemplate* d = dialog(IDD_PICTURE);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->extended);
    EXPECT_EQ(d->style, static_cast<std::uint32_t>(DS_SETFONT | WS_POPUP));
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{0, 0, 141, 51}));
    EXPECT_EQ(d->caption, u"");
    EXPECT_TRUE(d->font.present);
    EXPECT_EQ(d->font.pointSize, 8);
    EXPECT_EQ(d->font.weight, 0);  // the older form has none
    EXPECT_EQ(d->font.face, u"MS Sans Serif");
    ASSERT_EQ(d->items.size(), 1u);
    const platform::DialogItem& picture = d->items[0];
    EXPECT_TRUE(platform::sameName(picture.windowClass, platform::kClassAtomStatic));
    // The control's text is the number of the bitmap it shows. The braces make the compiler reject
    // an id that does not fit in 16 bits.
    EXPECT_TRUE(platform::sameName(picture.text, std::uint16_t{IDB_PALETTE}));
    EXPECT_EQ(picture.id, static_cast<std::uint32_t>(IDC_PICTURE));
    EXPECT_EQ(picture.style, static_cast<std::uint32_t>(WS_CHILD | WS_VISIBLE | SS_BITMAP));
}

TEST(SampleTables, StringTableInIdOrderWithExactTexts) {
    // Escapes keep the expected accents, dash and euro sign independent of how this source file is
    // encoded.
    const std::vector<std::pair<std::uint16_t, std::u16string>> expected = {
        {IDS_TITLE, u"Codewick"},
        {IDS_CLASS, u"CODEWICK"},
        {IDS_UPDATED, u"Settings Updated."},
        {IDS_QUOTED, u"Say \"yes\"\tthen wait"},
        {IDS_ACCENTED, u"Gr\u00FC\u00DFe \u2013 5 \u20AC"},
        {IDS_LAST, u"last"},
    };
    std::vector<std::pair<std::uint16_t, std::u16string>> actual;
    // Texts are copied into strings so that the two lists can be compared as a whole: order, count
    // and content in one step. An unused slot of a string block listed as an empty string would
    // therefore fail.
    for (const platform::StringEntry& s : kSampleResources.strings) {
        actual.emplace_back(s.id, std::u16string(s.text));
    }
    EXPECT_EQ(actual, expected);
}

TEST(SampleTables, BitmapsKeepSizeDepthPaletteAndEveryPixel) {
    struct Case {
        std::uint16_t id;
        int width, height;
        bool topDown;
        std::uint16_t bits;
        std::uint32_t stride;
        std::size_t paletteSize;
        // Gives the colour the artwork defines at a point counted from the top left; the lambdas
        // below capture nothing, so they convert to this plain pointer.
        std::uint32_t (*colour)(int x, int y);
    };
    // The stride is the row length rounded up to four bytes: seven 24-bit pixels take 21 bytes and
    // are stored in 24. The palette size is 0 for 24 bits, while the two 8-bit bitmaps cover a
    // short palette and a full one of 256.
    const Case cases[] = {
        {IDB_COLOUR, art::kColourWidth, art::kColourHeight, false, 24, 24, 0,
         [](int x, int y) { return art::colourPixel(x, y); }},
        {IDB_PALETTE, art::kPaletteWidth, art::kPaletteHeight, false, 8, 8, 4,
         [](int x, int y) { return art::kPaletteColours[art::paletteIndex(x, y)]; }},
        {IDB_TOP_DOWN, art::kTopDownWidth, art::kTopDownHeight, true, 8, 4, 256,
         [](int x, int y) { return art::greyColour(art::topDownIndex(x, y)); }},
    };
    // With equal counts and each id found below, the table can hold no bitmap beyond these three.
    ASSERT_EQ(kSampleResources.bitmaps.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        const platform::BitmapResource* b = bitmap(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, c.width);
        EXPECT_EQ(b->height, c.height);
        EXPECT_EQ(b->topDown, c.topDown);
        EXPECT_EQ(b->bitsPerPixel, c.bits);
        EXPECT_EQ(b->stride, c.stride);
        EXPECT_EQ(b->palette.size(), c.paletteSize);
        // Every row counts with its padding, the last one included.
        EXPECT_EQ(b->pixels.size(), std::size_t{c.stride} * c.height);
        // The pixel rows lie inside the whole resource, which starts with its 40-byte header.
        ASSERT_GE(b->dib.size(), 40u);
        EXPECT_EQ(b->dib[0], 40);
        // Both ends must be the same address, so the pixels are a view into the resource rather
        // than a copy, and nothing follows the last row.
        EXPECT_EQ(b->pixels.data() + b->pixels.size(), b->dib.data() + b->dib.size());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Stops at the first wrong pixel, as one shifted row would otherwise report a
                // failure for nearly every point. pixelAt hides the row order, so top-down and
                // bottom-up bitmaps are compared in the same coordinates.
                ASSERT_EQ(pixelAt(*b, x, y), c.colour(x, y)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(SampleTables, IconGroupWithItsImages) {
    ASSERT_EQ(kSampleResources.icons.size(), 1u);
    const platform::IconResource& icon = kSampleResources.icons[0];
    EXPECT_TRUE(platform::sameName(icon.id, std::uint16_t{IDI_KEY}));
    ASSERT_EQ(icon.images.size(), 2u);
    // The images are matched by position, so their order in the group is checked too.
    const int sides[] = {16, 32};
    for (std::size_t i = 0; i < 2; ++i) {
        const platform::IconImage& image = icon.images[i];
        const int side = sides[i];
        SCOPED_TRACE("image of side " + std::to_string(side));
        EXPECT_EQ(image.width, side);
        EXPECT_EQ(image.height, side);
        EXPECT_EQ(image.bitCount, 24);
        EXPECT_EQ(image.planes, 1);
        // Colour rows of 24 bits and a 1-bit mask, under a header of twice the height.
        const std::size_t colourRow = (side * 3 + 3) / 4 * 4;
        // Mask rows are rounded up to 32 bits, so sides of 16 and 32 both need 4 bytes a row.
        const std::size_t maskRow = (side + 31) / 32 * 4;
        // For side 16 this is 40 + (48 + 4) * 16 = 872 bytes, for side 32 it is 40 + (96 + 4) * 32
        // = 3240.
        ASSERT_EQ(image.data.size(), 40 + (colourRow + maskRow) * side);
        // Byte 8 is the low byte of the header's height, which counts colour and mask rows
        // together: 32 or 64, so one byte is enough to compare.
        EXPECT_EQ(image.data[8], 2 * side);
        // Rows are stored bottom first, so the top row is the last colour row: for side 16 it
        // starts at 40 + 48 * 15 = 760, just before the mask.
        const std::uint8_t* topLeft = image.data.data() + 40 + colourRow * (side - 1);
        EXPECT_EQ(std::uint32_t{topLeft[2]} << 16 | std::uint32_t{topLeft[1]} << 8 | topLeft[0],
                  art::keyPixel(side, 0, 0));
    }
}

TEST(SampleTables, CustomResourcesByNumberAndName) {
    std::vector<std::uint8_t> layout;
    const std::uint16_t words[50] = {100, 1,   2,   3,   4,   5,   6,   7,  8,  9,      10, 11, 12,
                                     13,  14,  15,  16,  17,  18,  19,  20, 21, 22,     23, 24, 25,
                                     26,  27,  28,  29,  30,  31,  32,  33, 34, 35,     36, 37, 38,
                                     39,  207, 372, 209, 335, 230, 388, 15, 12, 0xFFFF, 49};
    // The script's numbers are 16-bit words stored low byte first: 372, which is 0x0174, becomes
    // 74 01. The 50 words give 100 bytes.
    for (std::uint16_t w : words) {
        layout.push_back(static_cast<std::uint8_t>(w));
        layout.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    struct Case {
        NameOrId type;
        NameOrId id;
        std::vector<std::uint8_t> data;
    };
    // Covers a numbered type with a numbered id, a numbered type with a named id, and names for
    // both.
    const Case cases[] = {
        {std::uint16_t{RT_LAYOUT}, std::uint16_t{IDR_LAYOUT}, layout},
        {platform::kResourceTypeRcData, u"SAMPLEDATA", {'a', 'b', 'c', 1, 2, 3, 4, 5, 6}},
        {u"TEXTS", u"NOTES", {'n'}},
    };
    ASSERT_EQ(kSampleResources.customs.size(), std::size(cases));
    // Compared position by position, so the order of the table is part of what is checked.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const platform::CustomResource& custom = kSampleResources.customs[i];
        SCOPED_TRACE(show(cases[i].id));
        EXPECT_TRUE(platform::sameName(custom.type, cases[i].type)) << show(custom.type);
        EXPECT_TRUE(platform::sameName(custom.id, cases[i].id)) << show(custom.id);
        // The data is copied into a vector because the length has to match as well: padding after
        // the single byte of NOTES must not show up as data.
        EXPECT_EQ(std::vector<std::uint8_t>(custom.data.begin(), custom.data.end()), cases[i].data);
    }
}

}  // namespace
}  // namespace tools::rc
