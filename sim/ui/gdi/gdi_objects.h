#pragma once
// The drawing objects of one machine: drawing contexts, bitmaps and brushes by handle, the
// stock objects, and the screen's own surface. A handle names its kind, a slot and the slot's
// generation: slots are reused, so a long session's tables keep their size, while an object
// used after it was deleted is found missing rather than mistaken for the next one in its slot.
//
// The platform calls arrive through each process's GdiService; the window manager uses the
// rest directly: a context for painting a window, the state a control-colour handler left in
// it, and, through the PaintHost it installs, where each window draws and which fonts it has.
#include <cstdint>
#include <optional>

#include "platform/gdi.h"
#include "sim/kernel/slot_table.h"
#include "sim/ui/gdi/gdi_handles.h"
#include "sim/ui/gdi/canvas.h"
#include "sim/ui/gdi/gdi_bitmap.h"
#include "sim/ui/gdi/paint_host.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui::gdi {

enum class DcKind { Window, Screen, Memory };

// One drawing context. Colours are kept as the platform gives them (0x00BBGGRR).
struct DcState {
    DcKind kind = DcKind::Memory;
    platform::Hwnd window;  // Window contexts
    std::uint32_t processId = 0;
    platform::Hbitmap bitmap;  // Memory contexts: what is selected
    platform::Hbrush brush;
    platform::Hfont font;
    platform::ColorRef textColor = 0x000000;
    platform::ColorRef bkColor = 0xFFFFFF;
    int bkMode = platform::kOpaque;
    // Window contexts of a paint: what needs painting, in the window's client coordinates;
    // drawing is clipped to it.
    std::optional<platform::Rect> paintRegion;
};

struct BitmapEntry {
    GdiBitmap bitmap;
    std::uint32_t processId = 0;
    platform::Hdc selectedIn;  // the memory context holding it, if any
};

struct BrushEntry {
    std::optional<std::uint32_t> rgb;  // nothing for the hollow brush
    std::uint32_t processId = 0;
    bool stock = false;
};

class GdiObjects {
public:
    GdiObjects();

    // The window manager's answer to "where does this window draw".
    void setPaintHost(PaintHost* host) { host_ = host; }
    PaintHost* paintHost() { return host_; }
    // What the screen context draws into; the window manager keeps it at the screen's size.
    Surface& screen() { return screen_; }

    // --- Contexts ---
    platform::Hdc openWindowDc(platform::Hwnd window, std::uint32_t processId);
    platform::Hdc openScreenDc(std::uint32_t processId);
    platform::Hdc openMemoryDc(std::uint32_t processId);
    // Deselects what the context holds and forgets it.
    bool closeDc(platform::Hdc dc);
    DcState* dc(platform::Hdc dc);
    // Where the context draws: the window's client area (nothing once the window is gone),
    // the screen, or the selected bitmap.
    std::optional<DrawTarget> target(const DcState& dc);
    // The realised font the context draws text with.
    RealFontPtr font(const DcState& dc);

    // --- Bitmaps and brushes ---
    platform::Hbitmap addBitmap(GdiBitmap bitmap, std::uint32_t processId);
    BitmapEntry* bitmap(platform::Hbitmap bitmap);
    platform::Hbitmap stockBitmap() const { return stockBitmap_; }
    bool removeBitmap(platform::Hbitmap bitmap);
    platform::Hbrush addBrush(std::optional<std::uint32_t> rgb, std::uint32_t processId);
    const BrushEntry* brush(platform::Hbrush brush) const;
    platform::Hbrush stockBrush(int index) const;
    bool removeBrush(platform::Hbrush brush);
    // Whether any context has the brush selected.
    bool brushInUse(platform::Hbrush brush) const;

    // A program ended: its contexts, bitmaps and brushes go with it.
    void processEnded(std::uint32_t processId);
    // Objects a process holds, to find leaks.
    std::size_t liveDcs(std::uint32_t processId) const;
    std::size_t liveBitmaps(std::uint32_t processId) const;
    std::size_t liveBrushes(std::uint32_t processId) const;
    // Objects of every process (stock ones included), and the slots the tables hold.
    std::size_t objectCount() const { return dcs_.size() + bitmaps_.size() + brushes_.size(); }
    std::size_t slotCount() const {
        return dcs_.slotCount() + bitmaps_.slotCount() + brushes_.slotCount();
    }

private:
    platform::Hdc openDc(DcState state);

    PaintHost* host_ = nullptr;
    Surface screen_;
    kernel::SlotTable<DcState> dcs_{gdiHandles(GdiKind::Dc)};
    kernel::SlotTable<BitmapEntry> bitmaps_{gdiHandles(GdiKind::Bitmap)};
    kernel::SlotTable<BrushEntry> brushes_{gdiHandles(GdiKind::Brush)};
    platform::Hbitmap stockBitmap_;
    platform::Hbrush stockBrushes_[6];
};

}  // namespace sim::ui::gdi
