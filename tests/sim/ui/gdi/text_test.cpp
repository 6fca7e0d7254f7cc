// Text in real fonts: the font mapper's choice of face file, size and style for each machine,
// the metrics layouts depend on, drawText's line layout by its format, and the ink it leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi.h"
#include "sim/ui/gdi/font_mapper.h"
#include "sim/ui/gdi/painter.h"
#include "sim/ui/gdi/surface.h"
#include "sim/ui/gdi/text_layout.h"

namespace sim::ui::gdi {
namespace {

// Follows text from a font request to pixels. logFont() builds the request, a FontMapper realises
// it as a RealFont, layoutText() splits and places the lines with that font's metrics, and
// Painter::text() draws the finished layout on a surface. The layout tests work out expected
// positions from the same font's widths and cell height, and the ink tests look for pixels that
// differ from the background. handheld() and pc() each hold one mapper that the tests share, so a
// font realised in one test can be handed out again in another.
platform::LogFont logFont(std::u16string_view face, std::int32_t height,
                          std::int32_t weight = platform::kFwNormal) {
    platform::LogFont f;
    f.lfHeight = height;
    f.lfWeight = weight;
    for (std::size_t i = 0; i < face.size(); ++i) {
        f.lfFaceName[i] = face[i];
    }
    return f;
}

// Cuts the path after its last slash. Without a slash find_last_of gives npos, npos + 1 wraps to 0
// and the whole string is returned.
std::string fileName(const RealFont& font) {
    const std::string& path = font.key().file;
    return path.substr(path.find_last_of('/') + 1);
}

// The mapper is built on the first call and lives to the end of the program, so the table of cases
// can keep references to it and repeated requests reach the same instance.
const FontMapper& handheld() {
    static const FontMapper mapper(fontCatalogue(FontSet::Handheld));
    return mapper;
}

const FontMapper& pc() {
    static const FontMapper mapper(fontCatalogue(FontSet::Pc));
    return mapper;
}

// What each machine draws a requested font with, and the metrics that follow.
TEST(FontMapper, TakesEachRequestAsThePlatformDoes) {
    // A positive height asks for a cell and a negative one for the character size: -27 gives size
    // 27 and, at 2472 units of cell to 2048 of em, 27 * 2472 / 2048 = 32.6, a 33-pixel cell.
    struct Case {
        const char* what;
        const FontMapper& machine;
        std::u16string_view face;
        std::int32_t height;
        std::int32_t weight;
        const char* file;
        std::int32_t size;
        bool emboldened;
        std::int32_t cell;
        std::int32_t dialogWidth;  // 0: not checked
    };
    // Weight picks the file where it can: 650 gets Tahoma's bold face, 300 and 400 the regular
    // one. For the raster face, weight 700 keeps the same file and sets emboldened instead.
    const Case cases[] = {
        // The handheld has Tahoma only. The dialog font takes the device's 24-pixel cell; 8 points
        // on 192 dots per inch as a character height would be 21 pixels, a 25-pixel cell.
        {"dialog font", handheld(), u"MS Sans Serif", 24, 400, "tahoma.ttf", 20, false, 24, 11},
        {"8 points", handheld(), u"MS Sans Serif", -21, 400, "tahoma.ttf", 21, false, 25, 12},
        {"heading", handheld(), u"MS Sans Serif", -27, 650, "tahomabd.ttf", 27, false, 33, 0},
        {"small, light", handheld(), u"MS Sans Serif", -16, 300, "tahoma.ttf", 16, false, 19, 0},
        // A positive height is the cell: 16 pixels of Tahoma's 2472-unit cell is 13 per em.
        {"cell height", handheld(), u"Tahoma", 16, 400, "tahoma.ttf", 13, false, 16, 0},
        {"unknown face", handheld(), u"Courier New", 24, 400, "tahoma.ttf", 20, false, 24, 11},
        // The PC: the dialog font is the 13-pixel raster strike, 6 x 13 base units.
        {"MS Shell Dlg", pc(), u"MS Shell Dlg", -11, 400, "ms_sans_serif.ttf", 13, false, 13, 6},
        {"raster bold", pc(), u"MS Sans Serif", -11, 700, "ms_sans_serif.ttf", 13, true, 13, 0},
        {"message font", pc(), u"Tahoma", -11, 400, "tahoma.ttf", 11, false, 13, 6},
        {"status font", pc(), u"Arial", -16, 400, "LiberationSans-Regular.ttf", 16, false, 17, 0},
        {"Arial bold", pc(), u"arial", -16, 700, "LiberationSans-Bold.ttf", 16, false, 17, 0},
        {"fallback", pc(), u"Nonexistent", -16, 400, "LiberationSans-Regular.ttf", 16, false, 17,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RealFontPtr font = c.machine.realise(logFont(c.face, c.height, c.weight));
        ASSERT_TRUE(font->drawable()) << "the face file is missing: run tools/setup";
        EXPECT_EQ(fileName(*font), c.file);
        EXPECT_EQ(font->key().size, c.size);
        EXPECT_EQ(font->key().emboldened, c.emboldened);
        EXPECT_EQ(font->metrics().height, c.cell);
        EXPECT_EQ(font->metrics().ascent + font->metrics().descent, font->metrics().height);
        if (c.dialogWidth != 0) {
            EXPECT_EQ(font->dialogAverageWidth(), c.dialogWidth);
        }
    }
}

TEST(FontMapper, AskedAgainGivesTheSameFont) {
    const RealFontPtr a = handheld().realise(logFont(u"MS Sans Serif", 24));
    const RealFontPtr b = handheld().realise(logFont(u"MS Sans Serif", 24));
    // Equal requests must give the very same object, not merely an equal one, so the pointers are
    // compared. The system font is compared by key only.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(handheld().systemFont()->key(), a->key());
}

TEST(FontMetrics, WidthsAreWholePixelAdvances) {
    const RealFontPtr font = handheld().realise(logFont(u"Tahoma", -21));
    const std::int32_t word = font->width(u"Barcode");
    std::int32_t sum = 0;
    for (char16_t c : std::u16string_view(u"Barcode")) {
        sum += font->advance(c);
    }
    // The width is the plain sum of the advances, with no kerning between pairs, so a line can be
    // measured character by character.
    EXPECT_EQ(word, sum);
    EXPECT_GT(font->width(u"W"), font->width(u"i"));
    // Bold is wider than regular.
    const RealFontPtr bold = handheld().realise(logFont(u"Tahoma", -21, platform::kFwBold));
    EXPECT_GT(bold->width(u"Barcode Setup"), font->width(u"Barcode Setup"));
}

// --- Layout ---

class TextLayoutTest : public ::testing::Test {
protected:
    // Size 21 has a 25-pixel cell, as the font table above expects, so two lines are 50 pixels
    // high.
    RealFontPtr font = handheld().realise(logFont(u"Tahoma", -21));
    std::int32_t w(std::u16string_view text) const { return font->width(text); }
    std::int32_t cell() const { return font->metrics().height; }
};

TEST_F(TextLayoutTest, WordBreakFillsEachLineBetweenWords) {
    const std::u16string_view text = u"All code types must have two consecutive reads.";
    // Five spare pixels are too few for the next word, so the break falls before "two"; the space
    // there goes to neither line.
    const std::int32_t width = w(u"All code types must have") + 5;
    const TextLayout layout = layoutText(*font, text, {0, 0, width, 200}, platform::kDtWordBreak);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, u"All code types must have");
    EXPECT_EQ(layout.lines[1].text, u"two consecutive reads.");
    EXPECT_EQ(layout.lines[1].y, cell());
    EXPECT_EQ(layout.result, 2 * cell());
    // A word longer than the line is left whole, overrunning.
    const TextLayout narrow = layoutText(*font, u"Interleaved", {0, 0, 20, 100},
                                         platform::kDtWordBreak);
    ASSERT_EQ(narrow.lines.size(), 1u);
    EXPECT_GT(narrow.lines[0].width, 20);
}

TEST_F(TextLayoutTest, LineFeedsBreakUnlessSingleLine) {
    const std::u16string_view text = u"Power Down Barcode\nand Exit";
    const TextLayout two = layoutText(*font, text, {0, 0, 300, 100}, platform::kDtCenter);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[1].text, u"and Exit");
    EXPECT_EQ(two.lines[1].x, (300 - w(u"and Exit")) / 2);
    const TextLayout one = layoutText(*font, text, {0, 0, 600, 100}, platform::kDtSingleLine);
    ASSERT_EQ(one.lines.size(), 1u);
    // The line feed is dropped, not turned into a space, so the words run together.
    EXPECT_EQ(one.lines[0].text, u"Power Down Barcodeand Exit");
}

TEST_F(TextLayoutTest, AlignsBothWaysOnASingleLine) {
    const platform::Rect box{10, 20, 310, 120};
    const std::u16string_view text = u"Status:";
    const TextLayout right = layoutText(
        *font, text, box, platform::kDtRight | platform::kDtVCenter | platform::kDtSingleLine);
    EXPECT_EQ(right.lines[0].x, 310 - w(text));
    // With a 25-pixel cell in the 100-pixel box the free 75 halve to 37, so the line starts at 20
    // + 37 = 57.
    EXPECT_EQ(right.lines[0].y, 20 + (100 - cell()) / 2);
    // The result runs from the top of the box to the bottom of the text, 37 + 25 = 62, and not
    // just over the text's own height.
    EXPECT_EQ(right.result, (100 - cell()) / 2 + cell());
    const TextLayout bottom =
        layoutText(*font, text, box, platform::kDtBottom | platform::kDtSingleLine);
    EXPECT_EQ(bottom.lines[0].y, 120 - cell());
    // Vertical centring is for single lines only.
    const TextLayout multi = layoutText(*font, text, box, platform::kDtVCenter);
    EXPECT_EQ(multi.lines[0].y, 20);
}

TEST_F(TextLayoutTest, PrefixMarksUnderlineAndDoubleAmpersandsShowOne) {
    const TextLayout layout =
        layoutText(*font, u"&Apply && Exit", {0, 0, 400, 40}, platform::kDtSingleLine);
    EXPECT_EQ(layout.lines[0].text, u"Apply & Exit");
    // The index counts in the displayed text, after the marks are taken out, so 0 is the A.
    EXPECT_EQ(layout.lines[0].underlined, std::vector<std::size_t>{0});
    const TextLayout raw =
        layoutText(*font, u"&Apply", {0, 0, 400, 40}, platform::kDtSingleLine | platform::kDtNoPrefix);
    EXPECT_EQ(raw.lines[0].text, u"&Apply");
    const TextLayout hidden =
        layoutText(*font, u"&Apply", {0, 0, 400, 40}, platform::kDtSingleLine | platform::kDtHidePrefix);
    EXPECT_EQ(hidden.lines[0].text, u"Apply");
    EXPECT_TRUE(hidden.lines[0].underlined.empty());
}

TEST_F(TextLayoutTest, EllipsisEndsALineThatDoesNotFit) {
    const std::u16string_view text = u"Composite/Postal Code Types";
    // Exactly the width of the expected result, so one more character before the dots would not
    // fit.
    const std::int32_t width = w(u"Composite") + w(u"...");
    const TextLayout layout = layoutText(
        *font, text, {0, 0, width, 40}, platform::kDtSingleLine | platform::kDtEndEllipsis);
    EXPECT_EQ(layout.lines[0].text, u"Composite...");
    EXPECT_LE(layout.lines[0].width, width);
}

TEST_F(TextLayoutTest, CalcRectGivesTheExtent) {
    const TextLayout layout =
        layoutText(*font, u"Firmware Version:\nUnknown", {5, 7, 1000, 1000}, 0);
    // The right edge comes from the wider line and the bottom from both lines, 7 + 50 = 57. The
    // far edges of the 1000-pixel box play no part.
    EXPECT_EQ(layout.extent, (platform::Rect{5, 7, 5 + w(u"Firmware Version:"), 7 + 2 * cell()}));
}

TEST_F(TextLayoutTest, TabsExpandToStopsOfEightAverageCharacters) {
    const std::int32_t stop = font->metrics().averageWidth * 8;
    const TextLayout layout =
        layoutText(*font, u"a\tb", {0, 0, 400, 40}, platform::kDtSingleLine | platform::kDtExpandTabs);
    // Index 2 is the b: the a and the tab come before it, and the tab moves it on to the first
    // stop.
    EXPECT_EQ(layout.lines[0].positions[2], stop);
}

// --- Ink ---

struct Ink {
    int inside = 0;
    int outside = 0;
};

// Counts each pixel that is not exactly the background, blended edges included, and sorts it by
// the box, whose right and bottom edges are themselves outside.
Ink inkOf(const Surface& s, const platform::Rect& box, std::uint32_t background) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) == background) {
                continue;
            }
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            (in ? ink.inside : ink.outside) += 1;
        }
    }
    return ink;
}

TEST(TextInk, TransparentTextBlendsOverWhatIsThereAndOpaqueFillsItsCell) {
    const RealFontPtr font = handheld().realise(logFont(u"Tahoma", -21));
    const std::int32_t cell = font->metrics().height;
    const platform::Rect box{10, 10, 200, 10 + cell};
    const TextLayout layout = layoutText(*font, u"Scan", box, platform::kDtSingleLine);

    Surface transparent(220, 60, 0x0000FF);
    // No background colour is passed, which makes the text transparent; the opaque call further
    // down adds one.
    Painter(DrawTarget::whole(transparent)).text(*font, layout, 0xFFFFFF);
    const Ink white = inkOf(transparent, box, 0x0000FF);
    EXPECT_GT(white.inside, 40);
    EXPECT_EQ(white.outside, 0);
    // Full ink is the text colour; the edges mix it with the blue beneath.
    int full = 0;
    int mixed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 220; ++x) {
            const std::uint32_t p = transparent.pixel(x, y);
            full += p == 0xFFFFFF ? 1 : 0;
            mixed += p != 0xFFFFFF && p != 0x0000FF ? 1 : 0;
        }
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(mixed, 10);

    Surface opaque(220, 60, 0x0000FF);
    Painter(DrawTarget::whole(opaque)).text(*font, layout, 0x000000, 0xFFFFFF);
    EXPECT_EQ(opaque.pixel(10, 10), 0xFFFFFFu);  // the cell's corner: background
    // The far corner of the text's cell is still filled; the next check, two columns further on
    // and in the top row, finds the blue untouched.
    EXPECT_EQ(opaque.pixel(10 + layout.lines[0].width - 1, 10 + cell - 1), 0xFFFFFFu);
    EXPECT_EQ(opaque.pixel(10 + layout.lines[0].width + 1, 10), 0x0000FFu);
}

TEST(TextInk, InkTheBoundsCutOffIsCounted) {
    const RealFontPtr font = handheld().realise(logFont(u"Tahoma", -21));
    Surface s(300, 60);
    DrawTarget t = DrawTarget::whole(s);
    const TextLayout fits = layoutText(*font, u"Good Read", {0, 0, 300, 40}, platform::kDtSingleLine);
    EXPECT_EQ(Painter(t).text(*font, fits, 0).clipped, 0);
    // The same text in a control 40 pixels wide: the control shows only its start.
    t.clip = t.bounds = {0, 0, 40, 40};
    const TextLayout cut = layoutText(*font, u"Good Read", {0, 0, 40, 40}, platform::kDtSingleLine);
    Surface fresh(300, 60);
    DrawTarget f = DrawTarget::whole(fresh);
    f.clip = f.bounds = {0, 0, 40, 40};
    // A single line is not wrapped to the 40 pixels, so the rest of the text runs past the bounds;
    // its ink is not drawn but is counted in clipped.
    EXPECT_GT(Painter(f).text(*font, cut, 0).clipped, 50);
    EXPECT_EQ(inkOf(fresh, {0, 0, 40, 40}, Surface::kWhite).outside, 0);
}

TEST(TextInk, UnderlinesTheMarkedCharacter) {
    const RealFontPtr font = handheld().realise(logFont(u"Tahoma", -21));
    const TextLayout layout = layoutText(*font, u"&OK", {0, 0, 100, 40}, platform::kDtSingleLine);
    Surface s(100, 40);
    Painter(DrawTarget::whole(s)).text(*font, layout, 0);
    // The layout starts at the top of the box, y = 0, so the ascent is the baseline and the offset
    // leads from there to the underline's row.
    const std::int32_t y = font->metrics().ascent + font->metrics().underlineOffset;
    EXPECT_EQ(s.pixel(2, y), 0u);  // under the O
    // The middle of the K, past the O's advance; K has no ink below the baseline, so black here
    // could only be an underline.
    EXPECT_EQ(s.pixel(font->advance(u'O') + font->advance(u'K') / 2, y), Surface::kWhite);
}

}  // namespace
}  // namespace sim::ui::gdi
