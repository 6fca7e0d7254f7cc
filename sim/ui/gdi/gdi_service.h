#pragma once
// The drawing calls of one process, on its machine's drawing objects. Bitmaps come from the
// process's resources (its own or a loaded module's), as copies it may draw into.
#include <cstdint>

#include "platform/gdi.h"
#include "platform/resources.h"
#include "sim/kernel/scheduler.h"
#include "sim/ui/gdi/blitter.h"
#include "sim/ui/gdi/gdi_objects.h"

namespace sim::ui::gdi {

// The font every context starts with: the system font, which the window service's font table
// does not list.
inline constexpr platform::Hfont kSystemFont{0x00F00000u};

class GdiService final : public platform::Gdi {
public:
    GdiService(kernel::Scheduler& scheduler, GdiObjects& objects, platform::Resources& resources,
               std::uint32_t processId)
        : scheduler_(scheduler), objects_(objects), resources_(resources), processId_(processId) {}

    platform::Hdc getDC(platform::Hwnd window) override;
    int releaseDC(platform::Hwnd window, platform::Hdc dc) override;
    platform::Hdc createCompatibleDC(platform::Hdc dc) override;
    bool deleteDC(platform::Hdc dc) override;

    platform::Hbitmap loadBitmap(platform::Module module, platform::NameOrId id) override;
    platform::Hbitmap createCompatibleBitmap(platform::Hdc dc, std::int32_t width,
                                             std::int32_t height) override;
    int getObject(platform::Hbitmap bitmap, platform::Bitmap* info) override;
    bool deleteObject(platform::Hbitmap bitmap) override;

    platform::Hbrush getStockBrush(int index) override;
    platform::Hbrush createSolidBrush(platform::ColorRef color) override;
    bool deleteObject(platform::Hbrush brush) override;

    platform::Hbitmap selectObject(platform::Hdc dc, platform::Hbitmap bitmap) override;
    platform::Hbrush selectObject(platform::Hdc dc, platform::Hbrush brush) override;
    platform::Hfont selectObject(platform::Hdc dc, platform::Hfont font) override;

    bool bitBlt(platform::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, platform::Hdc source, std::int32_t sourceX,
                std::int32_t sourceY, std::uint32_t rop) override;
    bool stretchBlt(platform::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, platform::Hdc source, std::int32_t sourceX,
                    std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::uint32_t rop) override;
    int fillRect(platform::Hdc dc, const platform::Rect& rect, platform::Hbrush brush) override;

    platform::ColorRef setTextColor(platform::Hdc dc, platform::ColorRef color) override;
    platform::ColorRef getTextColor(platform::Hdc dc) override;
    platform::ColorRef setBkColor(platform::Hdc dc, platform::ColorRef color) override;
    int setBkMode(platform::Hdc dc, int mode) override;
    int getBkMode(platform::Hdc dc) override;
    int drawText(platform::Hdc dc, const char16_t* text, int count, platform::Rect* rect,
                 std::uint32_t format) override;

private:
    // The context for a call, or null with the calling thread's last error set.
    DcState* context(kernel::SimThread& self, platform::Hdc dc);
    bool copy(kernel::SimThread& self, platform::Hdc destination, const BlitArea& to,
              platform::Hdc source, const BlitArea& from, std::uint32_t rop);

    kernel::Scheduler& scheduler_;
    GdiObjects& objects_;
    platform::Resources& resources_;
    std::uint32_t processId_;
};

// Colours between the platform's 0x00BBGGRR and the surfaces' 0x00RRGGBB.
constexpr std::uint32_t toRgb(platform::ColorRef c) {
    return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr platform::ColorRef toColorRef(std::uint32_t rgb) {
    return toRgb(rgb);
}

}  // namespace sim::ui::gdi
