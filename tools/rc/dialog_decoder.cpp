/*
 * Reads a dialog template in one forward pass: the header settles which of the two layouts applies
 * and how many controls follow, then each control is read in turn. The extended flag steers both
 * steps, since the layouts differ in field order and width. A read that fails ends the decoding
 * with a failure naming the resource, so a half-filled dialog is not returned.
 */
#include "tools/rc/dialog_decoder.h"

#include <array>

#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

constexpr std::uint32_t kDsSetFont = 0x40;

struct PredefinedClass {
    std::u16string_view name;
    std::uint16_t atom;
};

constexpr std::array<PredefinedClass, 6> kPredefinedClasses{{
    {u"BUTTON", 0x80},
    {u"EDIT", 0x81},
    {u"STATIC", 0x82},
    {u"LISTBOX", 0x83},
    {u"SCROLLBAR", 0x84},
    {u"COMBOBOX", 0x85},
}};

// Folding a to z is enough, because the predefined names it is compared with are plain ASCII.
char16_t upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

// "button" and "Button" both become ordinal 0x80. An ordinal, an empty name or a name outside the
// table is left alone.
void toAtom(ResName& windowClass) {
    if (windowClass.isOrdinal) {
        return;
    }
    for (const PredefinedClass& predefined : kPredefinedClasses) {
        if (sameIgnoringCase(windowClass.name, predefined.name)) {
            windowClass = ResName::fromOrdinal(predefined.atom);
            return;
        }
    }
}

}  // namespace

bool DialogDecoder::header(ByteReader& in, DecodedDialog& dialog, std::uint16_t& count) {
    std::uint16_t version = 0;
    std::uint16_t signature = 0;
    if (!in.u16(version) || !in.u16(signature)) {
        return false;
    }
    // The extended form opens with the words 1 and 0xFFFF. In the older form the same four bytes
    // are the style, low word first.
    dialog.extended = version == 1 && signature == 0xFFFF;
    if (dialog.extended) {
        if (!in.u32(dialog.helpId) || !in.u32(dialog.exStyle) || !in.u32(dialog.style)) {
            return false;
        }
    } else {
        // The words 0x0040 and 0x80C8 give the style 0x80C80040.
        dialog.style = static_cast<std::uint32_t>(version) | std::uint32_t{signature} << 16;
        if (!in.u32(dialog.exStyle)) {
            return false;
        }
    }
    if (!in.u16(count) || !in.i16(dialog.x) || !in.i16(dialog.y) || !in.i16(dialog.cx) ||
        !in.i16(dialog.cy) || !in.templateName(dialog.menu) ||
        !in.templateName(dialog.windowClass) || !in.string(dialog.caption)) {
        return false;
    }
    // The font fields are in the data only when this style bit is set; reading them without it
    // would consume the first control's bytes.
    dialog.hasFont = (dialog.style & kDsSetFont) != 0;
    if (!dialog.hasFont) {
        return true;
    }
    if (!in.u16(dialog.pointSize)) {
        return false;
    }
    // The older form stores just the point size and the face, so weight, italic and character set
    // keep their defaults.
    if (dialog.extended) {
        std::uint8_t italic = 0;
        if (!in.u16(dialog.weight) || !in.u8(italic) || !in.u8(dialog.charset)) {
            return false;
        }
        dialog.italic = italic != 0;
    }
    return in.string(dialog.face);
}

bool DialogDecoder::item(ByteReader& in, bool extended, DecodedItem& item) {
    // A control starts at a multiple of 4 from the start of the resource. Aligning before each
    // control, not after it, means the last one needs no padding behind it.
    if (!in.align(4)) {
        return false;
    }
    if (extended) {
        if (!in.u32(item.helpId) || !in.u32(item.exStyle) || !in.u32(item.style)) {
            return false;
        }
    } else if (!in.u32(item.style) || !in.u32(item.exStyle)) {
        return false;
    }
    if (!in.i16(item.x) || !in.i16(item.y) || !in.i16(item.cx) || !in.i16(item.cy)) {
        return false;
    }
    if (extended) {
        if (!in.u32(item.id)) {
            return false;
        }
    } else {
        // The older form has a 16-bit id, which is widened to the field the two forms share.
        std::uint16_t id = 0;
        if (!in.u16(id)) {
            return false;
        }
        item.id = id;
    }
    std::uint16_t extra = 0;
    std::span<const std::uint8_t> data;
    if (!in.templateName(item.windowClass) || !in.templateName(item.text) || !in.u16(extra) ||
        !in.take(extra, data)) {
        return false;
    }
    toAtom(item.windowClass);
    // `data` is only a view of the entry's bytes, so the item takes its own copy.
    item.creationData.assign(data.begin(), data.end());
    return true;
}

host::Result<DecodedDialog> DialogDecoder::decode(const ResEntry& entry) {
    ByteReader in(entry.data);
    DecodedDialog dialog;
    dialog.id = entry.name;
    std::uint16_t count = 0;
    if (!header(in, dialog, count)) {
        return inResource(entry, "dialog", "the template header is cut short");
    }
    dialog.items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        DecodedItem control;
        if (!item(in, dialog.extended, control)) {
            return inResource(entry, "dialog",
                              "control " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                  " is cut short");
        }
        dialog.items.push_back(std::move(control));
    }
    return dialog;
}

}  // namespace tools::rc
