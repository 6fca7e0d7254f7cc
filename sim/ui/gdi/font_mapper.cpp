/*
 * Turns a font description into a key, answers from the kept fonts when the key is known, and
 * otherwise resolves the face and has the process-wide library realise it.
 */
#include "sim/ui/gdi/font_mapper.h"

#include <cstdlib>

#include "sim/ui/gdi/font_library.h"

namespace sim::ui::gdi {

namespace {

// The description as a key: the fields that choose a font, then the face name.
std::u16string keyOf(const platform::LogFont& f) {
    std::u16string key;
    // Splits a value over two units, low half first, so a height of -12 goes in as 0xFFF4, 0xFFFF.
    auto add = [&](std::int32_t v) {
        key.push_back(static_cast<char16_t>(v & 0xFFFF));
        key.push_back(static_cast<char16_t>((v >> 16) & 0xFFFF));
    };
    add(f.lfHeight);
    add(f.lfWeight);
    add(f.lfItalic | f.lfUnderline << 8 | f.lfStrikeOut << 16);
    key.append(f.lfFaceName);
    return key;
}

}  // namespace

RealFontPtr FontMapper::realise(const platform::LogFont& font) const {
    const std::u16string key = keyOf(font);
    if (auto found = realised_.find(key); found != realised_.end()) {
        return found->second;
    }
    // Checked before inserting, so the map never holds more than 128 entries.
    if (realised_.size() >= kKept) {
        realised_.clear();
    }
    const FaceFiles& face = catalogue_.resolve(font.lfFaceName);
    RealFontPtr made =
        FontLibrary::instance().realise(face, font, std::abs(catalogue_.systemFont.lfHeight));
    realised_.emplace(key, made);
    return made;
}

}  // namespace sim::ui::gdi
