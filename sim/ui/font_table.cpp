#include "sim/ui/font_table.h"

#include <cstdlib>

namespace sim::ui {

platform::Hfont FontTable::create(const platform::LogFont& font) {
    const platform::Hfont handle{next_};
    next_ += 4;
    platform::LogFont copy = font;
    copy.lfFaceName[platform::kLfFaceSize - 1] = u'\0';
    fonts_.emplace(handle.value, copy);
    return handle;
}

bool FontTable::remove(platform::Hfont font) {
    return fonts_.erase(font.value) == 1;
}

const platform::LogFont* FontTable::find(platform::Hfont font) const {
    auto it = fonts_.find(font.value);
    return it == fonts_.end() ? nullptr : &it->second;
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


}  // namespace sim::ui
