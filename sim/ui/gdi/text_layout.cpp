/*
 * Turns a text and its format flags into placed lines without drawing anything. Prefix marks come
 * out first, then the text is split at line feeds and, if asked, wrapped between words. Each line
 * is then measured, shortened with an ellipsis where needed, and aligned in the rectangle. One
 * Measure serves wrapping, shortening and placing, so all three agree on tabs and advances.
 */
#include "sim/ui/gdi/text_layout.h"

#include <algorithm>

#include "platform/gdi.h"
#include "sim/ui/gdi/text_codes.h"

namespace sim::ui::gdi {

namespace {

constexpr std::u16string_view kEllipsis = u"...";

// Text with its prefix marks taken out: which characters are underlined.
struct Marked {
    // Both members grow together, so underlined[i] speaks of text[i].
    std::u16string text;
    std::vector<bool> underlined;
};

// "A&B" becomes "AB" with the B underlined. With kDtNoPrefix each "&" stays as text; with
// kDtHidePrefix the marks still go but nothing is underlined.
Marked takeMarks(std::u16string_view text, std::uint32_t format) {
    Marked out;
    const bool marks = (format & platform::kDtNoPrefix) == 0;
    const bool underline = (format & platform::kDtHidePrefix) == 0;
    bool next = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (marks && c == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                ++i;  // "&&" shows one "&"
            } else {
                // The mark itself is dropped and the flag waits for the next character kept; a
                // mark at the very end has none to underline.
                next = underline;
                continue;
            }
        }
        out.text.push_back(c);
        out.underlined.push_back(next);
        next = false;
    }
    return out;
}

class Measure {
public:
    // Tab stops lie eight average widths apart, and at least 1 pixel so that step never divides by
    // zero.
    Measure(const RealFont& font, std::uint32_t format)
        : font_(font),
          tabs_((format & platform::kDtExpandTabs) != 0),
          tabStop_(std::max(1, font.metrics().averageWidth * 8)) {}

    // The width of text[from, to) drawn from the start of a line.
    std::int32_t width(std::u16string_view text, std::size_t from, std::size_t to) const {
        // Tabs depend on the pen's distance from the line start, so widths of pieces cannot simply
        // be added up; callers measure from the start of the line.
        std::int32_t x = 0;
        for (std::size_t i = from; i < to;) {
            x = step(text, i, x);
        }
        return x;
    }

    // Each character's place on the line, and the line's width.
    void place(TextLine& line) const {
        line.positions.assign(line.text.size(), 0);
        std::int32_t x = 0;
        for (std::size_t i = 0; i < line.text.size();) {
            const std::size_t at = i;
            const std::int32_t before = x;
            x = step(line.text, i, x);
            // Both halves of a surrogate pair get the same left edge, which keeps positions
            // parallel to the text.
            for (std::size_t k = at; k < i; ++k) {
                line.positions[k] = before;
            }
        }
        line.width = x;
    }

private:
    // Where the pen stands after the character at `i`, which moves past it.
    std::int32_t step(std::u16string_view text, std::size_t& i, std::int32_t x) const {
        if (text[i] == u'\t' && tabs_) {
            ++i;
            // With stops every 48 pixels, a pen at 10 moves to 48 and one already at 48 moves to
            // 96.
            return (x / tabStop_ + 1) * tabStop_;
        }
        return x + font_.advance(nextCodePoint(text, i));
    }

    const RealFont& font_;
    bool tabs_;
    std::int32_t tabStop_;
};

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Where the lines of one paragraph [from, to) end: pairs of (end of the line's text, start of the
// next line), greedily filling `limit` pixels between words.
std::vector<std::pair<std::size_t, std::size_t>> wrap(const Measure& measure,
                                                      std::u16string_view text, std::size_t from,
                                                      std::size_t to, std::int32_t limit) {
    // If "one two" fits the limit but "one two three" does not, the pairs are (7, 8) and (13, 13):
    // the blank at the break belongs to neither line.
    std::vector<std::pair<std::size_t, std::size_t>> breaks;
    std::size_t start = from;
    while (start < to) {
        // The end of the first word (leading blanks belong to the line).
        std::size_t end = start;
        // The first word is taken without measuring, so each pass moves forward even when that
        // word alone exceeds the limit.
        while (end < to && isBlank(text[end])) {
            ++end;
        }
        while (end < to && !isBlank(text[end])) {
            ++end;
        }
        for (;;) {
            std::size_t wordStart = end;
            while (wordStart < to && isBlank(text[wordStart])) {
                ++wordStart;
            }
            // Only blanks are left: they stay out of the line's text and are skipped below.
            if (wordStart >= to) {
                break;
            }
            std::size_t wordEnd = wordStart;
            while (wordEnd < to && !isBlank(text[wordEnd])) {
                ++wordEnd;
            }
            // Measured from the line's start, with the blanks between the words included, so a tab
            // widens the line as it will when placed.
            if (measure.width(text, start, wordEnd) > limit) {
                break;
            }
            end = wordEnd;
        }
        std::size_t next = end;
        while (next < to && isBlank(text[next])) {
            ++next;
        }
        breaks.emplace_back(end, next);
        start = next;
    }
    if (breaks.empty()) {
        breaks.emplace_back(from, to);  // an empty paragraph is still a line
    }
    return breaks;
}

TextLine makeLine(const Marked& marked, std::size_t from, std::size_t to) {
    TextLine line;
    for (std::size_t i = from; i < to; ++i) {
        const char16_t c = marked.text[i];
        // Line feeds get here only in single-line mode, where they vanish instead of breaking;
        // carriage returns are dropped in either mode.
        if (c == u'\r' || c == u'\n') {
            continue;
        }
        if (marked.underlined[i]) {
            // Taken before the character is appended, so the size is the index it is about to get.
            line.underlined.push_back(line.text.size());
        }
        line.text.push_back(c);
    }
    return line;
}

// Cuts the line so that it ends in "..." within `limit`.
void addEllipsis(TextLine& line, const Measure& measure, std::int32_t limit) {
    const std::int32_t dots = measure.width(kEllipsis, 0, kEllipsis.size());
    std::size_t keep = line.text.size();
    // With a limit of 50 and dots 9 wide, characters go until the rest is at most 41 wide. If
    // nothing fits, keep reaches 0 and the dots stand alone.
    while (keep > 0 && measure.width(line.text, 0, keep) + dots > limit) {
        --keep;
    }
    line.text.resize(keep);
    // Underlines of characters cut away must go too, or their indexes would point at the dots or
    // past the text.
    std::erase_if(line.underlined, [&](std::size_t i) { return i >= keep; });
    line.text.append(kEllipsis);
}

}  // namespace

TextLayout layoutText(const RealFont& font, std::u16string_view text, const platform::Rect& rect,
                      std::uint32_t format) {
    TextLayout out;
    out.lineHeight = font.metrics().height;
    const Measure measure(font, format);
    const Marked marked = takeMarks(text, format);
    const std::u16string_view all(marked.text);
    const bool single = (format & platform::kDtSingleLine) != 0;
    const bool words = !single && (format & platform::kDtWordBreak) != 0;
    const std::int32_t limit = rect.width();

    std::size_t start = 0;
    // The test includes the size itself, so an empty text still gives one line and a text ending
    // in a line feed gives an empty last line.
    while (start <= all.size()) {
        std::size_t end = single ? all.size() : all.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = all.size();
        }
        if (words) {
            // The breaks are worked out once from the paragraph's start; start then moves along
            // them, so each line begins where the blanks after the previous one ended.
            for (const auto& [lineEnd, next] : wrap(measure, all, start, end, limit)) {
                out.lines.push_back(makeLine(marked, start, lineEnd));
                start = next;
            }
        } else {
            out.lines.push_back(makeLine(marked, start, end));
        }
        // Steps over the line feed and replaces whatever start the wrapping left behind.
        start = end + 1;
        if (end == all.size()) {
            break;
        }
    }
    std::int32_t widest = 0;
    const bool ellipsis = (format & platform::kDtEndEllipsis) != 0;
    for (TextLine& line : out.lines) {
        measure.place(line);
        if (ellipsis && line.width > limit) {
            addEllipsis(line, measure, limit);
            // Shortening changed the text, so the positions and width are rebuilt before the
            // widest line and the alignment use them.
            measure.place(line);
        }
        widest = std::max(widest, line.width);
    }
    const auto count = static_cast<std::int32_t>(out.lines.size());
    const std::int32_t height = count * out.lineHeight;
    std::int32_t top = rect.top;
    // Centring wins if both vertical flags are set. A line of 13 in a rectangle of 20 starts (20 -
    // 13) / 2 = 3 below the top.
    if (single && (format & platform::kDtVCenter) != 0) {
        top = rect.top + (rect.height() - out.lineHeight) / 2;
    } else if (single && (format & platform::kDtBottom) != 0) {
        top = rect.bottom - out.lineHeight;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        TextLine& line = out.lines[static_cast<std::size_t>(i)];
        line.y = top + i * out.lineHeight;
        if ((format & platform::kDtCenter) != 0) {
            // The line's final width is used, ellipsis included; a line wider than the rectangle
            // gets a left edge before the rectangle's own.
            line.x = rect.left + (limit - line.width) / 2;
        } else if ((format & platform::kDtRight) != 0) {
            line.x = rect.right - line.width;
        } else {
            line.x = rect.left;
        }
    }
    // The extent starts at the rectangle's top-left corner whatever the alignment; only its size
    // comes from the text.
    out.extent = {rect.left, rect.top, rect.left + widest, rect.top + height};
    const bool offset =
        single && (format & (platform::kDtVCenter | platform::kDtBottom)) != 0;
    // For the centred line of 13 in 20 above this is 3 + 13 = 16; without a vertical flag, three
    // lines of 13 give 39.
    out.result = offset ? top - rect.top + out.lineHeight : height;
    return out;
}

}  // namespace sim::ui::gdi
