#pragma once
// The fonts of one machine, by handle. A font handle names a slot and the slot's generation, so
// a font used after it was deleted is found missing rather than mistaken for the next font in
// its slot. A program's fonts go when it ends, as on the platform.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/windows.h"
#include "sim/kernel/slot_table.h"
#include "sim/ui/gdi/gdi_handles.h"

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
    // The new font's handle, owned by the process (0: by the window that made it); the null
    // handle when every slot is taken.
    platform::Hfont create(const platform::LogFont& font, std::uint32_t processId = 0);
    bool remove(platform::Hfont font);
    const platform::LogFont* find(platform::Hfont font) const;
    std::optional<FontInfo> info(platform::Hfont font) const;
    // Forgets the fonts of a program that ended.
    void removeProcess(std::uint32_t processId);
    std::size_t liveCount() const { return fonts_.size(); }
    std::size_t slotCount() const { return fonts_.slotCount(); }

private:
    struct Entry {
        platform::LogFont font;
        std::uint32_t processId = 0;
    };
    kernel::SlotTable<Entry> fonts_{gdi::gdiHandles(gdi::GdiKind::Font)};
};

}  // namespace sim::ui
