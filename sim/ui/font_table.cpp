/*
 * Stores logical fonts in a slot table under generation-checked handles, each with the process
 * that owns it. Creation, lookup and removal all go through the handle's value, and info() turns a
 * found entry into readable fields.
 */
#include "sim/ui/font_table.h"

namespace sim::ui {

platform::Hfont FontTable::create(const platform::LogFont& font, std::uint32_t processId) {
    Entry entry{font, processId};
    // info() reads the face name up to its terminator, so a name that fills the whole array loses
    // its last unit here.
    entry.font.lfFaceName[platform::kLfFaceSize - 1] = u'\0';
    return platform::Hfont{fonts_.insert(entry)};
}

bool FontTable::remove(platform::Hfont font) {
    return fonts_.erase(font.value);
}

const platform::LogFont* FontTable::find(platform::Hfont font) const {
    const Entry* entry = fonts_.find(font.value);
    return entry != nullptr ? &entry->font : nullptr;
}

std::optional<FontInfo> FontTable::info(platform::Hfont font) const {
    const platform::LogFont* f = find(font);
    if (f == nullptr) {
        return std::nullopt;
    }
    return FontInfo{std::u16string(f->lfFaceName),
                    f->lfHeight,
                    f->lfWeight,
                    f->lfItalic != 0,
                    f->lfCharSet,
                    f->lfPitchAndFamily};
}

void FontTable::removeProcess(std::uint32_t processId) {
    // Zero marks fonts that belong to no process, so it must not match them all.
    if (processId != 0) {
        fonts_.eraseIf([&](std::uint32_t, const Entry& entry) { return entry.processId == processId; });
    }
}

}  // namespace sim::ui
