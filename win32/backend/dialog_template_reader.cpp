/*
 * Decodes a dialog template in one forward pass. A cursor hands out numbers, strings and byte runs
 * and remembers the first read that does not fit, so the reader can run through the fields and
 * check for failure at the end. The header comes first, then the optional font, then the controls,
 * each from a four-byte boundary. The two template forms differ in field order and width, so every
 * read must happen in the order of the form at hand.
 */
#include "win32/backend/dialog_template_reader.h"

#include <cstring>
#include <string_view>

namespace win32 {

namespace {

constexpr std::uint32_t kDsSetFont = 0x40;

struct PredefinedClass {
    std::u16string_view name;
    std::uint16_t atom;
};

constexpr PredefinedClass kPredefinedClasses[] = {
    {u"BUTTON", platform::kClassAtomButton},       {u"EDIT", platform::kClassAtomEdit},
    {u"STATIC", platform::kClassAtomStatic},       {u"LISTBOX", platform::kClassAtomListBox},
    {u"SCROLLBAR", platform::kClassAtomScrollBar}, {u"COMBOBOX", platform::kClassAtomComboBox},
};

// A cursor over the template's little-endian bytes; a read that does not fit fails and every
// later one with it.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }

    template <class T>
    T number() {
        T value{};
        // A read that does not fit gives 0 and leaves the position where it was. The copy below
        // takes the host's byte order, which has to be little-endian as the template is, and needs
        // no alignment.
        if (!fits(sizeof value)) {
            return value;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A string up to its terminator, in place.
    std::u16string_view text() {
        const std::size_t start = at_;
        // The loop consumes the terminator too, hence the 1 taken off the length below. "OK"
        // starting at byte 10 ends with the position at 16, and (16 - 10) / 2 - 1 gives 2.
        while (fits(2) && number<std::uint16_t>() != 0) {
        }
        if (!ok_) {
            return {};
        }
        return {reinterpret_cast<const char16_t*>(bytes_.data() + start), (at_ - start) / 2 - 1};
    }
    // None (a single 0), an ordinal (0xFFFF and the number) or a string.
    platform::NameOrId name() {
        if (!fits(2)) {
            return {};
        }
        // Only peeked at: if it is neither marker, it is the string's first character and text()
        // must read it again.
        std::uint16_t first = 0;
        std::memcpy(&first, bytes_.data() + at_, 2);
        if (first == 0) {
            at_ += 2;
            return {};
        }
        if (first == 0xFFFF) {
            at_ += 2;
            return platform::NameOrId(number<std::uint16_t>());
        }
        return platform::NameOrId(text());
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        if (!fits(count)) {
            return {};
        }
        const std::span<const std::uint8_t> out = bytes_.subspan(at_, count);
        at_ += count;
        return out;
    }
    void alignTo4() {
        // Rounds up from the template's start, not from the memory address: 42 becomes 44, and 44
        // stays.
        const std::size_t aligned = (at_ + 3) & ~std::size_t{3};
        if (aligned <= bytes_.size()) {
            at_ = aligned;
        } else {
            ok_ = false;
        }
    }

private:
    bool fits(std::size_t count) {
        // Once false, ok_ stays false, so even a shorter read that would fit is refused after a
        // failure.
        ok_ = ok_ && at_ + count <= bytes_.size();
        return ok_;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

platform::NameOrId withAtom(platform::NameOrId windowClass) {
    if (windowClass.isOrdinal) {
        return windowClass;
    }
    for (const PredefinedClass& predefined : kPredefinedClasses) {
        if (platform::sameName(windowClass, platform::NameOrId(predefined.name))) {
            return platform::NameOrId(predefined.atom);
        }
    }
    // A class the program registered itself keeps its name.
    return windowClass;
}

}  // namespace

bool DialogTemplateReader::read(std::span<const std::uint8_t> bytes,
                                platform::DialogTemplate* dialog,
                                std::vector<platform::DialogItem>* items) {
    Cursor in(bytes);
    platform::DialogTemplate& d = *dialog;
    const auto version = in.number<std::uint16_t>();
    const auto signature = in.number<std::uint16_t>();
    // The older form has no version or signature: the same four bytes are its style, which the
    // other branch puts back together. Words 0x0040 and 0x80C8 give style 0x80C80040.
    d.extended = version == 1 && signature == 0xFFFF;
    if (d.extended) {
        d.helpId = in.number<std::uint32_t>();
        d.exStyle = in.number<std::uint32_t>();
        d.style = in.number<std::uint32_t>();
    } else {
        d.style = static_cast<std::uint32_t>(version) | std::uint32_t{signature} << 16;
        d.exStyle = in.number<std::uint32_t>();
    }
    const auto count = in.number<std::uint16_t>();
    d.x = in.number<std::int16_t>();
    d.y = in.number<std::int16_t>();
    d.cx = in.number<std::int16_t>();
    d.cy = in.number<std::int16_t>();
    d.menu = in.name();
    d.windowClass = in.name();
    d.caption = in.text();
    d.font = {};
    // The font fields are in the bytes only when this style bit is set; reading them otherwise
    // would shift everything after them. The older form has just the size and the face.
    if ((d.style & kDsSetFont) != 0) {
        d.font.present = true;
        d.font.pointSize = in.number<std::uint16_t>();
        if (d.extended) {
            d.font.weight = in.number<std::uint16_t>();
            d.font.italic = in.number<std::uint8_t>() != 0;
            d.font.charset = in.number<std::uint8_t>();
        }
        d.font.face = in.text();
    }
    items->clear();
    // The count comes from the template, so the loop also stops at the first failed read instead
    // of adding empty controls up to that count.
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        in.alignTo4();
        platform::DialogItem item;
        if (d.extended) {
            item.helpId = in.number<std::uint32_t>();
            item.exStyle = in.number<std::uint32_t>();
            item.style = in.number<std::uint32_t>();
        } else {
            // The older form puts the style before the extended style, the reverse of the extended
            // form.
            item.style = in.number<std::uint32_t>();
            item.exStyle = in.number<std::uint32_t>();
        }
        item.x = in.number<std::int16_t>();
        item.y = in.number<std::int16_t>();
        item.cx = in.number<std::int16_t>();
        item.cy = in.number<std::int16_t>();
        // The id takes four bytes in the extended form and two in the older one. Only the chosen
        // read runs, so the cursor moves by the right width.
        item.id = d.extended ? in.number<std::uint32_t>() : in.number<std::uint16_t>();
        item.windowClass = withAtom(in.name());
        item.text = in.name();
        // The inner read takes the length first and moves the cursor to the data. The padding
        // after an odd length is skipped by the next control's alignment.
        item.creationData = in.take(in.number<std::uint16_t>());
        items->push_back(item);
    }
    // On failure the caller's vector is emptied, but the dialog record may already be partly
    // filled, so its contents count only when the result is true.
    if (!in.ok()) {
        items->clear();
        return false;
    }
    d.items = *items;
    return true;
}

}  // namespace win32
