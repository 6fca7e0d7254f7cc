#pragma once
// The fonts of one machine, by handle. A font handle is never reused, so a font used after it
// was deleted is found missing rather than mistaken for another.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/windows.h"

namespace sim::ui {

// A font as people read it: the face, the character height in pixels, weight and slant.
struct FontInfo {
    std::u16string face;
    std::int32_t height = 0;  // lfHeight as created: negative is the character height
    std::int32_t weight = 0;
    bool italic = false;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
};

class FontTable {
public:
    platform::Hfont create(const platform::LogFont& font);
    bool remove(platform::Hfont font);
    const platform::LogFont* find(platform::Hfont font) const;
    std::optional<FontInfo> info(platform::Hfont font) const;
    std::size_t liveCount() const { return fonts_.size(); }

private:
    std::map<std::uint32_t, platform::LogFont> fonts_;
    std::uint32_t next_ = 0x00F00004u;
};

}  // namespace sim::ui
