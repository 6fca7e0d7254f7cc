#pragma once
// Drawing on the desktop's GDI, call for call. Bitmaps of resources load as device-independent
// sections at their own depth (an 8-bit picture stays 8-bit with its palette), as the handheld
// keeps them; stretched copies take the nearest source pixel (colour-on-colour stretching), as
// the handheld's do. Drawing into a window's context (a copy, a fill, a text) is on the screen
// when the call returns, as on the handheld, whether or not the thread runs a message loop.
#include "platform/gdi.h"
#include "win32/backend/module_table.h"

namespace win32 {

class GdiService final : public platform::Gdi {
public:
    explicit GdiService(ModuleTable& modules) : modules_(modules) {}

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
    ModuleTable& modules_;
};

}  // namespace win32
