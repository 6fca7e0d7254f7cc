#include "sim/ui/gdi/gdi_objects.h"

#include <algorithm>
#include <array>

namespace sim::ui::gdi {
namespace {

// The stock brushes in platform order; the last is the hollow brush.
constexpr std::array<std::optional<std::uint32_t>, 6> kStockBrushColours{
    0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, std::nullopt};

}  // namespace

GdiObjects::GdiObjects() {
    stockBitmap_ = addBitmap(GdiBitmap::monochrome(1, 1), 0);
    for (std::size_t i = 0; i < kStockBrushColours.size(); ++i) {
        stockBrushes_[i] = addBrush(kStockBrushColours[i], 0);
        brushes_[stockBrushes_[i].value].stock = true;
    }
}

platform::Hdc GdiObjects::openDc(DcState state) {
    state.brush = stockBrushes_[platform::kWhiteBrush];
    const std::uint32_t value = nextDc_;
    nextDc_ += 4;
    dcs_.emplace(value, state);
    return platform::Hdc{value};
}

platform::Hdc GdiObjects::openWindowDc(platform::Hwnd window, std::uint32_t processId) {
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
    state.bitmap = stockBitmap_;
    return openDc(state);
}

bool GdiObjects::closeDc(platform::Hdc dc) {
    auto found = dcs_.find(dc.value);
    if (found == dcs_.end()) {
        return false;
    }
    if (BitmapEntry* selected = bitmap(found->second.bitmap);
        selected != nullptr && selected->selectedIn == dc) {
        selected->selectedIn = {};
    }
    dcs_.erase(found);
    return true;
}

DcState* GdiObjects::dc(platform::Hdc dc) {
    auto found = dcs_.find(dc.value);
    return found != dcs_.end() ? &found->second : nullptr;
}

std::optional<DrawTarget> GdiObjects::target(const DcState& dc) {
    switch (dc.kind) {
        case DcKind::Window: {
            std::optional<DrawTarget> t =
                host_ != nullptr ? host_->clientTarget(dc.window) : std::nullopt;
            if (t && dc.paintRegion) {
                t->clip = intersect(t->clip, offsetRect(*dc.paintRegion, t->originX, t->originY));
            }
            return t;
        }
        case DcKind::Screen:
            return DrawTarget::whole(screen_);
        case DcKind::Memory: {
            BitmapEntry* selected = bitmap(dc.bitmap);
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
    const std::uint32_t value = nextBitmap_;
    nextBitmap_ += 4;
    bitmaps_.emplace(value, BitmapEntry{std::move(bitmap), processId, {}});
    return platform::Hbitmap{value};
}

BitmapEntry* GdiObjects::bitmap(platform::Hbitmap bitmap) {
    auto found = bitmaps_.find(bitmap.value);
    return found != bitmaps_.end() ? &found->second : nullptr;
}

bool GdiObjects::removeBitmap(platform::Hbitmap bitmap) {
    auto found = bitmaps_.find(bitmap.value);
    if (found == bitmaps_.end() || bitmap == stockBitmap_ || found->second.selectedIn.valid()) {
        return false;
    }
    bitmaps_.erase(found);
    return true;
}

platform::Hbrush GdiObjects::addBrush(std::optional<std::uint32_t> rgb, std::uint32_t processId) {
    const std::uint32_t value = nextBrush_;
    nextBrush_ += 4;
    brushes_.emplace(value, BrushEntry{rgb, processId, false});
    return platform::Hbrush{value};
}

const BrushEntry* GdiObjects::brush(platform::Hbrush brush) const {
    auto found = brushes_.find(brush.value);
    return found != brushes_.end() ? &found->second : nullptr;
}

platform::Hbrush GdiObjects::stockBrush(int index) const {
    if (index < 0 || index >= static_cast<int>(std::size(stockBrushes_))) {
        return {};
    }
    return stockBrushes_[index];
}

bool GdiObjects::brushInUse(platform::Hbrush brush) const {
    return std::any_of(dcs_.begin(), dcs_.end(),
                       [&](const auto& entry) { return entry.second.brush == brush; });
}

bool GdiObjects::removeBrush(platform::Hbrush brush) {
    auto found = brushes_.find(brush.value);
    if (found == brushes_.end() || found->second.stock || brushInUse(brush)) {
        return false;
    }
    brushes_.erase(found);
    return true;
}

void GdiObjects::processEnded(std::uint32_t processId) {
    std::erase_if(dcs_, [&](const auto& entry) { return entry.second.processId == processId; });
    for (auto& [value, entry] : bitmaps_) {
        if (entry.selectedIn.valid() && dcs_.count(entry.selectedIn.value) == 0) {
            entry.selectedIn = {};
        }
    }
    std::erase_if(bitmaps_, [&](const auto& entry) {
        return entry.second.processId == processId && entry.first != stockBitmap_.value;
    });
    std::erase_if(brushes_, [&](const auto& entry) {
        return entry.second.processId == processId && !entry.second.stock;
    });
}

std::size_t GdiObjects::liveDcs(std::uint32_t processId) const {
    return static_cast<std::size_t>(std::count_if(
        dcs_.begin(), dcs_.end(), [&](const auto& e) { return e.second.processId == processId; }));
}

std::size_t GdiObjects::liveBitmaps(std::uint32_t processId) const {
    return static_cast<std::size_t>(
        std::count_if(bitmaps_.begin(), bitmaps_.end(), [&](const auto& e) {
            return e.second.processId == processId && e.first != stockBitmap_.value;
        }));
}

std::size_t GdiObjects::liveBrushes(std::uint32_t processId) const {
    return static_cast<std::size_t>(std::count_if(
        brushes_.begin(), brushes_.end(),
        [&](const auto& e) { return e.second.processId == processId && !e.second.stock; }));
}

}  // namespace sim::ui::gdi
