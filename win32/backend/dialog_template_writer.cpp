/*
 * Serialises a decoded template as a growing list of 16-bit words: the header, the font when there
 * is one, then each control padded to a four-byte boundary. The layout has no field offsets, so a
 * field left out or written in another width would make the dialog manager misread all that
 * follows.
 */
#include "win32/backend/dialog_template_writer.h"

namespace win32 {

namespace {

// DS_SETFONT: the template carries its font.
constexpr std::uint32_t kSetFont = 0x40;

class Words {
public:
    void word(std::uint16_t value) { words_.push_back(value); }
    void dword(std::uint32_t value) {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void shortValue(std::int16_t value) { word(static_cast<std::uint16_t>(value)); }
    void text(std::u16string_view value) {
        for (const char16_t c : value) {
            word(static_cast<std::uint16_t>(c));
        }
        word(0);
    }
    // None (0), an ordinal (0xFFFF, n) or a name.
    void nameOrId(const platform::NameOrId& name) {
        if (name.isOrdinal) {
            word(0xFFFF);
            word(name.ordinal);
        } else {
            text(name.name);
        }
    }
    void alignToDword() {
        // An odd number of words ends halfway through a dword: 7 words are 14 bytes, and one zero
        // word makes 16.
        if (words_.size() % 2 != 0) {
            word(0);
        }
    }
    void bytes(std::span<const std::uint8_t> data) {
        // Packs two bytes a word, the low one first, and fills an odd end with zero: 11 22 33
        // (hex) becomes 0x2211, 0x0033.
        for (std::size_t i = 0; i < data.size(); i += 2) {
            const std::uint16_t high = i + 1 < data.size() ? data[i + 1] : 0;
            word(static_cast<std::uint16_t>(data[i] | high << 8));
        }
    }
    std::vector<std::uint16_t> take() { return std::move(words_); }

private:
    std::vector<std::uint16_t> words_;
};

}  // namespace

std::vector<std::uint16_t> DialogTemplateWriter::write(const platform::DialogTemplate& dialog) {
    Words out;
    out.word(1);       // version
    out.word(0xFFFF);  // the extended form's signature
    out.dword(dialog.helpId);
    out.dword(dialog.exStyle);
    std::uint32_t style = dialog.style;
    // The flag follows font.present whatever the style said, because it tells the dialog manager
    // whether font fields come after the caption.
    if (dialog.font.present) {
        style |= kSetFont;
    } else {
        style &= ~kSetFont;
    }
    out.dword(style);
    out.word(static_cast<std::uint16_t>(dialog.items.size()));
    out.shortValue(dialog.x);
    out.shortValue(dialog.y);
    out.shortValue(dialog.cx);
    out.shortValue(dialog.cy);
    out.nameOrId(dialog.menu);
    out.nameOrId(dialog.windowClass);
    out.text(dialog.caption);
    if (dialog.font.present) {
        out.word(dialog.font.pointSize);
        out.word(dialog.font.weight);
        // Two byte fields share this word, italic in the low byte and so first in memory: italic
        // with charset 2 is 0x0201.
        out.word(
            static_cast<std::uint16_t>((dialog.font.italic ? 1 : 0) | dialog.font.charset << 8));
        out.text(dialog.font.face);
    }
    for (const platform::DialogItem& item : dialog.items) {
        out.alignToDword();
        out.dword(item.helpId);
        out.dword(item.exStyle);
        out.dword(item.style);
        out.shortValue(item.x);
        out.shortValue(item.y);
        out.shortValue(item.cx);
        out.shortValue(item.cy);
        out.dword(item.id);
        out.nameOrId(item.windowClass);
        out.nameOrId(item.text);
        // The true byte count, without the padding byte that an odd length gets.
        out.word(static_cast<std::uint16_t>(item.creationData.size()));
        out.bytes(item.creationData);
    }
    return out.take();
}

}  // namespace win32
