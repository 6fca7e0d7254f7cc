/*
 * Keeps contexts, bitmaps and brushes in three handle tables and works out where, and with which
 * font, a context draws. A selected bitmap is linked both ways: the context names the bitmap, and
 * the bitmap's selectedIn names the context, so closing a context or ending a process has to clear
 * the second link too. Brushes carry no such link; the contexts are searched for them instead. The
 * stock objects are made once, under process 0, and the removal methods pass them over.
 */
#include "sim/ui/gdi/gdi_objects.h"

#include <array>

namespace sim::ui::gdi {
namespace {

// The stock brushes in platform order; the last is the hollow brush.
constexpr std::array<std::optional<std::uint32_t>, 6> kStockBrushColours{
    0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, std::nullopt};

// Visits the whole table for each count, so the cost grows with the objects of all processes, not
// just the one asked about.
template <class T, class Match>
std::size_t countOf(const kernel::SlotTable<T>& table, Match match) {
    std::size_t count = 0;
    table.forEach([&](std::uint32_t id, const T& entry) { count += match(id, entry) ? 1 : 0; });
    return count;
}

}  // namespace

GdiObjects::GdiObjects() {
    stockBitmap_ = addBitmap(GdiBitmap::monochrome(1, 1), 0);
    // addBrush enters a brush as not stock, so the flag is set afterwards; without it removeBrush
    // and processEnded could take these brushes.
    for (std::size_t i = 0; i < kStockBrushColours.size(); ++i) {
        stockBrushes_[i] = addBrush(kStockBrushColours[i], 0);
        brushes_.find(stockBrushes_[i].value)->stock = true;
    }
}

platform::Hdc GdiObjects::openDc(DcState state) {
    // The three ways of opening a context all end here, so each context starts with the white
    // brush, whatever its kind.
    state.brush = stockBrushes_[platform::kWhiteBrush];
    return platform::Hdc{dcs_.insert(state)};
}

platform::Hdc GdiObjects::openWindowDc(platform::Hwnd window, std::uint32_t processId) {
    // The answer only decides whether to open the context; it is not kept, and target() asks the
    // host again for each drawing.
    if (host_ == nullptr || !host_->clientTarget(window)) {
        return {};
    }
    DcState state;
    state.kind = DcKind::Window;
    state.window = window;
    state.processId = processId;
    return openDc(state);
}

platform::Hdc GdiObjects::openScreenDc(std::uint32_t processId) {
    DcState state;
    state.kind = DcKind::Screen;
    state.processId = processId;
    return openDc(state);
}

platform::Hdc GdiObjects::openMemoryDc(std::uint32_t processId) {
    DcState state;
    state.kind = DcKind::Memory;
    state.processId = processId;
    // The stock bitmap's selectedIn is not set, since many contexts hold this bitmap at once.
    state.bitmap = stockBitmap_;
    return openDc(state);
}

bool GdiObjects::closeDc(platform::Hdc dc) {
    const DcState* found = dcs_.find(dc.value);
    if (found == nullptr) {
        return false;
    }
    // This must come before the erase, because found points into the table. Comparing with dc
    // leaves alone a bitmap that another context holds.
    if (BitmapEntry* selected = bitmap(found->bitmap);
        selected != nullptr && selected->selectedIn == dc) {
        selected->selectedIn = {};
    }
    dcs_.erase(dc.value);
    return true;
}

DcState* GdiObjects::dc(platform::Hdc dc) {
    return dcs_.find(dc.value);
}

std::optional<DrawTarget> GdiObjects::target(const DcState& dc) {
    switch (dc.kind) {
        case DcKind::Window: {
            std::optional<DrawTarget> t =
                host_ != nullptr ? host_->clientTarget(dc.window) : std::nullopt;
            if (t && dc.paintRegion) {
                // The clip is in the canvas's pixels and the paint region in client coordinates:
                // with the client origin at (100, 50), a region starting at (10, 10) clips from
                // (110, 60).
                t->clip = intersect(t->clip, offsetRect(*dc.paintRegion, t->originX, t->originY));
            }
            return t;
        }
        case DcKind::Screen:
            return DrawTarget::whole(screen_);
        case DcKind::Memory: {
            BitmapEntry* selected = bitmap(dc.bitmap);
            // A bitmap goes with the process that made it, even while another process's context
            // still names it.
            if (selected == nullptr) {
                return std::nullopt;
            }
            return DrawTarget::whole(selected->bitmap);
        }
    }
    return std::nullopt;
}

RealFontPtr GdiObjects::font(const DcState& dc) {
    return host_ != nullptr ? host_->realFont(dc.font) : nullptr;
}

platform::Hbitmap GdiObjects::addBitmap(GdiBitmap bitmap, std::uint32_t processId) {
    return platform::Hbitmap{bitmaps_.insert(BitmapEntry{std::move(bitmap), processId, {}})};
}

BitmapEntry* GdiObjects::bitmap(platform::Hbitmap bitmap) {
    return bitmaps_.find(bitmap.value);
}

bool GdiObjects::removeBitmap(platform::Hbitmap bitmap) {
    const BitmapEntry* found = bitmaps_.find(bitmap.value);
    // A selected bitmap is refused, so deleting it does not take the drawing surface from under
    // its context.
    if (found == nullptr || bitmap == stockBitmap_ || found->selectedIn.valid()) {
        return false;
    }
    return bitmaps_.erase(bitmap.value);
}

platform::Hbrush GdiObjects::addBrush(std::optional<std::uint32_t> rgb, std::uint32_t processId) {
    return platform::Hbrush{brushes_.insert(BrushEntry{rgb, processId, false})};
}

const BrushEntry* GdiObjects::brush(platform::Hbrush brush) const {
    return brushes_.find(brush.value);
}

platform::Hbrush GdiObjects::stockBrush(int index) const {
    // Valid indexes are 0 to 5; any other gives an empty handle.
    if (index < 0 || index >= static_cast<int>(std::size(stockBrushes_))) {
        return {};
    }
    return stockBrushes_[index];
}

bool GdiObjects::brushInUse(platform::Hbrush brush) const {
    bool inUse = false;
    // Any number of contexts may hold the same brush, so all of them are looked at, whichever
    // process they belong to.
    dcs_.forEach([&](std::uint32_t, const DcState& dc) { inUse = inUse || dc.brush == brush; });
    return inUse;
}

bool GdiObjects::removeBrush(platform::Hbrush brush) {
    const BrushEntry* found = brushes_.find(brush.value);
    if (found == nullptr || found->stock || brushInUse(brush)) {
        return false;
    }
    return brushes_.erase(brush.value);
}

void GdiObjects::processEnded(std::uint32_t processId) {
    // Contexts go first, so that the next step can tell a dead selectedIn by its context being
    // missing. This frees bitmaps of other processes that were selected into the contexts just
    // erased.
    dcs_.eraseIf([&](std::uint32_t, const DcState& dc) { return dc.processId == processId; });
    bitmaps_.forEach([&](std::uint32_t, BitmapEntry& entry) {
        if (entry.selectedIn.valid() && dcs_.find(entry.selectedIn.value) == nullptr) {
            entry.selectedIn = {};
        }
    });
    // Bitmaps are erased here without regard to selection, unlike in removeBitmap.
    bitmaps_.eraseIf([&](std::uint32_t id, const BitmapEntry& entry) {
        return entry.processId == processId && id != stockBitmap_.value;
    });
    brushes_.eraseIf([&](std::uint32_t, const BrushEntry& entry) {
        return entry.processId == processId && !entry.stock;
    });
}

std::size_t GdiObjects::liveDcs(std::uint32_t processId) const {
    return countOf(dcs_, [&](std::uint32_t, const DcState& dc) { return dc.processId == processId; });
}

std::size_t GdiObjects::liveBitmaps(std::uint32_t processId) const {
    // The stock bitmap is told by its handle, as its entry has no stock flag like a brush's.
    return countOf(bitmaps_, [&](std::uint32_t id, const BitmapEntry& entry) {
        return entry.processId == processId && id != stockBitmap_.value;
    });
}

std::size_t GdiObjects::liveBrushes(std::uint32_t processId) const {
    return countOf(brushes_, [&](std::uint32_t, const BrushEntry& entry) {
        return entry.processId == processId && !entry.stock;
    });
}

}  // namespace sim::ui::gdi
