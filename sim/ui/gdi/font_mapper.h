#pragma once
// One machine's font mapper: a font as a program describes it (face name, height, weight,
// slant) to the realised font that draws it, through the machine's catalogue of faces. The
// answers are kept by description, so a font asked for again costs a lookup.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/windows.h"
#include "sim/ui/gdi/font_catalogue.h"
#include "sim/ui/gdi/real_font.h"

namespace sim::ui::gdi {

class FontMapper {
public:
    explicit FontMapper(const FontCatalogue& catalogue) : catalogue_(catalogue) {}

    const FontCatalogue& catalogue() const { return catalogue_; }
    RealFontPtr realise(const platform::LogFont& font) const;
    RealFontPtr systemFont() const { return realise(catalogue_.systemFont); }

private:
    static constexpr std::size_t kKept = 128;
    const FontCatalogue& catalogue_;
    mutable std::unordered_map<std::u16string, RealFontPtr> realised_;
};

}  // namespace sim::ui::gdi
