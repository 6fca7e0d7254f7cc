/*
 * Carries out the drawing calls of one process: each public call opens a call scope, takes the
 * calling thread from it where an error may need recording, and looks its handles up in the shared
 * GdiObjects. Failure comes back as an empty handle, zero, false or an invalid colour, mostly with
 * the reason in the thread's lastError. Contexts hold the state that one call leaves for the next,
 * such as the selected bitmap, brush, font and colours. Pixels are changed through Blitter for
 * copies and Painter for fills and text, both given the target that GdiObjects works out for the
 * context.
 */
#include "sim/ui/gdi/gdi_service.h"

#include <string>

#include "platform/results.h"
#include "sim/ui/gdi/painter.h"
#include "sim/ui/gdi/raster_op.h"
#include "sim/ui/gdi/text_layout.h"

namespace sim::ui::gdi {
namespace {

// Beyond any screen; keeps bitmap sizes far from overflowing.
constexpr std::int32_t kLargestSide = 16384;
// A negative count means the text ends at its first zero unit; a count of zero or more is taken as
// it stands, without looking for a terminator.
std::size_t textLength(const char16_t* text, int count) {
    if (count >= 0) {
        return static_cast<std::size_t>(count);
    }
    return std::char_traits<char16_t>::length(text);
}

}  // namespace

// Records the invalid handle itself, so a caller that gets null needs only to return its own
// failure value.
DcState* GdiService::context(kernel::SimThread& self, platform::Hdc dc) {
    DcState* state = objects_.dc(dc);
    if (state == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
    }
    return state;
}

platform::Hdc GdiService::getDC(platform::Hwnd window) {
    const kernel::CallScope scope = scheduler_.enterCall("getDC", window.value);
    kernel::SimThread& self = scope.thread();
    // An empty window handle asks for the whole screen.
    if (!window.valid()) {
        return objects_.openScreenDc(processId_);
    }
    const platform::Hdc dc = objects_.openWindowDc(window, processId_);
    // The context is missing when the window has no client target, so the error names the window
    // rather than a context.
    if (!dc.valid()) {
        self.lastError = platform::kErrorInvalidWindowHandle;
    }
    return dc;
}

int GdiService::releaseDC(platform::Hwnd window, platform::Hdc dc) {
    const kernel::CallScope scope = scheduler_.enterCall("releaseDC", dc.value);
    const DcState* state = objects_.dc(dc);
    // The window must be the one the context was opened for. A screen context has an empty window,
    // so it is released with an empty handle. A memory context's window is empty as well, hence
    // the separate test of its kind. A mismatch returns 0 and leaves lastError alone.
    const bool ofWindow =
        state != nullptr && state->kind != DcKind::Memory && state->window == window;
    return ofWindow && objects_.closeDc(dc) ? 1 : 0;
}

platform::Hdc GdiService::createCompatibleDC(platform::Hdc dc) {
    const kernel::CallScope scope = scheduler_.enterCall("createCompatibleDC", dc.value);
    kernel::SimThread& self = scope.thread();
    // An empty handle is accepted and a given one must exist, but nothing is taken from it: the
    // new context starts with the stock bitmap either way.
    if (dc.valid() && context(self, dc) == nullptr) {
        return {};
    }
    return objects_.openMemoryDc(processId_);
}

bool GdiService::deleteDC(platform::Hdc dc) {
    const kernel::CallScope scope = scheduler_.enterCall("deleteDC", dc.value);
    kernel::SimThread& self = scope.thread();
    const DcState* state = context(self, dc);
    if (state == nullptr) {
        return false;
    }
    // Window and screen contexts are refused here and memory contexts in releaseDC, so each kind
    // has one way to be closed.
    if (state->kind != DcKind::Memory) {
        self.lastError = platform::kErrorInvalidHandle;  // released with releaseDC instead
        return false;
    }
    return objects_.closeDc(dc);
}

platform::Hbitmap GdiService::loadBitmap(platform::Module module, platform::NameOrId id) {
    const kernel::CallScope scope = scheduler_.enterCall("loadBitmap", id.ordinal);
    kernel::SimThread& self = scope.thread();
    // The lookup sets the thread's last error when the module or the bitmap is missing.
    const platform::BitmapResource* resource = resources_.findBitmap(module, id);
    if (resource == nullptr) {
        return {};
    }
    // fromResource steps through the pixels by this same stride and height, so data too short for
    // them is refused first: a stride of 4 and a height of 3 need 12 bytes. The product is formed
    // in size_t so that it is not cut to 32 bits on a 64-bit host.
    if (resource->pixels.size() < std::size_t{resource->stride} * resource->height) {
        self.lastError = platform::kErrorResourceDataNotFound;
        return {};
    }
    return objects_.addBitmap(GdiBitmap::fromResource(*resource), processId_);
}

platform::Hbitmap GdiService::createCompatibleBitmap(platform::Hdc dc, std::int32_t width,
                                                     std::int32_t height) {
    const kernel::CallScope scope = scheduler_.enterCall("createCompatibleBitmap", dc.value);
    kernel::SimThread& self = scope.thread();
    const DcState* state = context(self, dc);
    if (state == nullptr) {
        return {};
    }
    if (width < 0 || height < 0) {
        self.lastError = platform::kErrorInvalidParameter;
        return {};
    }
    // An empty size gives the shared stock bitmap instead of a new object. The caller may still
    // pass it to deleteObject, which reports success and keeps it.
    if (width == 0 || height == 0) {
        return objects_.stockBitmap();
    }
    // At the limit, a 24-bit bitmap of 16384 by 16384 has rows of 49152 bytes and takes 805306368
    // bytes in all.
    if (width > kLargestSide || height > kLargestSide) {
        self.lastError = platform::kErrorNotEnoughMemory;
        return {};
    }
    // The new bitmap copies the depth and palette of the selected one, not its pixels. A fresh
    // memory context holds the 1-bit stock bitmap, so asking with it gives a black-and-white
    // bitmap; a colour one needs a window or screen context, or a colour bitmap selected first.
    if (state->kind == DcKind::Memory) {
        if (const BitmapEntry* selected = objects_.bitmap(state->bitmap)) {
            return objects_.addBitmap(GdiBitmap(width, height, selected->bitmap.bitsPerPixel(),
                                                selected->bitmap.palette()),
                                      processId_);
        }
    }
    // Used for windows and the screen, and also for a memory context whose selected bitmap no
    // longer exists.
    return objects_.addBitmap(GdiBitmap(width, height, 24), processId_);
}

int GdiService::getObject(platform::Hbitmap bitmap, platform::Bitmap* info) {
    const kernel::CallScope scope = scheduler_.enterCall("getObject", bitmap.value);
    kernel::SimThread& self = scope.thread();
    const BitmapEntry* entry = objects_.bitmap(bitmap);
    if (entry == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return 0;
    }
    if (info == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return 0;
    }
    *info = platform::Bitmap{};
    // The structure was cleared just before, so fields not filled in here read as their defaults
    // rather than what the caller left there.
    info->bmWidth = entry->bitmap.width();
    info->bmHeight = entry->bitmap.height();
    info->bmWidthBytes = static_cast<std::int32_t>(entry->bitmap.stride());
    info->bmPlanes = 1;
    info->bmBitsPixel = entry->bitmap.bitsPerPixel();
    return static_cast<int>(sizeof(platform::Bitmap));
}

// Makes the same tests as GdiObjects::removeBitmap, but one by one, so that each refusal can
// record its own error and the stock bitmap can count as success.
bool GdiService::deleteObject(platform::Hbitmap bitmap) {
    const kernel::CallScope scope = scheduler_.enterCall("deleteObject", bitmap.value);
    kernel::SimThread& self = scope.thread();
    const BitmapEntry* entry = objects_.bitmap(bitmap);
    if (entry == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    if (bitmap == objects_.stockBitmap()) {
        return true;  // stock objects are never deleted, and asking is no error
    }
    if (entry->selectedIn.valid()) {
        self.lastError = platform::kErrorInvalidParameter;  // still selected into a context
        return false;
    }
    return objects_.removeBitmap(bitmap);
}

platform::Hbrush GdiService::getStockBrush(int index) {
    const kernel::CallScope scope =
        scheduler_.enterCall("getStockBrush", static_cast<std::uint64_t>(index));
    kernel::SimThread& self = scope.thread();
    const platform::Hbrush brush = objects_.stockBrush(index);
    // The index was outside the stock range, and nothing was looked up.
    if (!brush.valid()) {
        self.lastError = platform::kErrorInvalidParameter;
    }
    return brush;
}

// The platform's colours have red in the lowest byte and the canvas has it in the highest, so pure
// red arrives as 0x0000FF and is kept as 0xFF0000.
platform::Hbrush GdiService::createSolidBrush(platform::ColorRef color) {
    const kernel::CallScope scope = scheduler_.enterCall("createSolidBrush", color);
    return objects_.addBrush(toRgb(color), processId_);
}

bool GdiService::deleteObject(platform::Hbrush brush) {
    const kernel::CallScope scope = scheduler_.enterCall("deleteObject", brush.value);
    kernel::SimThread& self = scope.thread();
    const BrushEntry* entry = objects_.brush(brush);
    if (entry == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    // Tested before brushInUse, because stock brushes are usually selected somewhere and deleting
    // one must still report success.
    if (entry->stock) {
        return true;
    }
    // The brush may be selected in a context of any process; it can be deleted once each of them
    // has another brush selected.
    if (objects_.brushInUse(brush)) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    return objects_.removeBrush(brush);
}

platform::Hbitmap GdiService::selectObject(platform::Hdc dc, platform::Hbitmap bitmap) {
    const kernel::CallScope scope = scheduler_.enterCall("selectObject", bitmap.value);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return {};
    }
    BitmapEntry* entry = objects_.bitmap(bitmap);
    if (entry == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return {};
    }
    // Only memory contexts hold bitmaps, and a bitmap lives in one context at a time (the
    // stock bitmap excepted).
    const bool elsewhere =
        entry->selectedIn.valid() && entry->selectedIn != dc && bitmap != objects_.stockBitmap();
    // Selecting the bitmap this context already holds is allowed, as is the stock bitmap in any
    // number of memory contexts. On refusal the context keeps its present bitmap.
    if (state->kind != DcKind::Memory || elsewhere) {
        self.lastError = platform::kErrorInvalidParameter;
        return {};
    }
    const platform::Hbitmap previous = state->bitmap;
    // The old bitmap is released before the new one is marked. When both are the same bitmap, the
    // opposite order would clear the mark just set, and deleteObject would then accept a bitmap
    // still in use.
    if (BitmapEntry* old = objects_.bitmap(previous); old != nullptr && old->selectedIn == dc) {
        old->selectedIn = {};
    }
    // The stock bitmap is left unmarked because a single selectedIn could not name all the
    // contexts that share it.
    if (bitmap != objects_.stockBitmap()) {
        entry->selectedIn = dc;
    }
    state->bitmap = bitmap;
    return previous;
}

platform::Hbrush GdiService::selectObject(platform::Hdc dc, platform::Hbrush brush) {
    const kernel::CallScope scope = scheduler_.enterCall("selectObject", brush.value);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return {};
    }
    // The brush is only checked to exist. Nothing is marked on it, since brushInUse finds its
    // users by searching the contexts.
    if (objects_.brush(brush) == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return {};
    }
    const platform::Hbrush previous = state->brush;
    state->brush = brush;
    return previous;
}

platform::Hfont GdiService::selectObject(platform::Hdc dc, platform::Hfont font) {
    const kernel::CallScope scope = scheduler_.enterCall("selectObject", font.value);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return {};
    }
    // Fonts are not kept in the GdiObjects tables, so only an empty handle is refused here; the
    // font itself is asked of the paint host when text is drawn.
    if (!font.valid()) {
        self.lastError = platform::kErrorInvalidHandle;
        return {};
    }
    // A new context has an empty font handle. It is reported as the system font, so the caller
    // gets a handle that this method will accept when the old font is put back.
    const platform::Hfont previous = state->font.valid() ? state->font : kSystemFont;
    state->font = font;
    return previous;
}

// Shared by bitBlt and stretchBlt. The operation is looked up first because it decides whether the
// source matters at all; then the destination, then the source are resolved, and nothing is drawn
// until all that is needed has been found.
bool GdiService::copy(kernel::SimThread& self, platform::Hdc destination, const BlitArea& to,
                      platform::Hdc source, const BlitArea& fromArea, std::uint32_t rop) {
    const RasterOp* op = RasterOp::find(rop);
    if (op == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    DcState* target = context(self, destination);
    const std::optional<DrawTarget> onto =
        target != nullptr ? objects_.target(*target) : std::nullopt;
    // Also reached when the context exists but has nowhere to draw, for example when its window is
    // gone; context() has recorded nothing in that case.
    if (!onto) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    const Canvas* fromCanvas = nullptr;
    // An operation that needs no source skips this block, so the caller may pass an empty source
    // handle with it.
    if (op->usesSource) {
        DcState* origin = context(self, source);
        const std::optional<DrawTarget> from =
            origin != nullptr ? objects_.target(*origin) : std::nullopt;
        if (!from) {
            self.lastError = platform::kErrorInvalidHandle;
            return false;
        }
        fromCanvas = from->canvas;
        // A window's client area is read at its place in its top-level window's pixels.
        BlitArea shifted = fromArea;
        // Only the bare canvas is handed on for the source, so its origin has to be added here:
        // with an origin of (100, 50), source point (5, 5) is read at (105, 55). The destination
        // goes as a whole DrawTarget, which carries its own origin.
        shifted.x += from->originX;
        shifted.y += from->originY;
        // A hollow brush and a brush that no longer exists both reach the blitter as no colour.
        const BrushEntry* brush = objects_.brush(target->brush);
        Blitter::copy(*onto, to, fromCanvas, shifted, *op,
                      brush != nullptr ? brush->rgb : std::nullopt);
        return true;
    }
    // Here fromCanvas is still null and the source area is passed on as given, which is fine for
    // an operation that reads no source.
    const BrushEntry* brush = objects_.brush(target->brush);
    Blitter::copy(*onto, to, fromCanvas, fromArea, *op,
                  brush != nullptr ? brush->rgb : std::nullopt);
    return true;
}

bool GdiService::bitBlt(platform::Hdc destination, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, platform::Hdc source,
                        std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop) {
    const kernel::CallScope scope = scheduler_.enterCall("bitBlt", destination.value);
    kernel::SimThread& self = scope.thread();
    // Both areas get the same width and height, so the copy is never scaled.
    return copy(self, destination, {x, y, width, height}, source, {sourceX, sourceY, width, height},
                rop);
}

bool GdiService::stretchBlt(platform::Hdc destination, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, platform::Hdc source,
                            std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, std::uint32_t rop) {
    const kernel::CallScope scope = scheduler_.enterCall("stretchBlt", destination.value);
    kernel::SimThread& self = scope.thread();
    // GDI takes a negative size as a request to mirror; here it is refused before any handle is
    // looked at. Zero sizes pass on to the copy.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    return copy(self, destination, {x, y, width, height}, source,
                {sourceX, sourceY, sourceWidth, sourceHeight}, rop);
}

int GdiService::fillRect(platform::Hdc dc, const platform::Rect& rect, platform::Hbrush brush) {
    const kernel::CallScope scope = scheduler_.enterCall("fillRect", dc.value);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    const std::optional<DrawTarget> onto =
        state != nullptr ? objects_.target(*state) : std::nullopt;
    // The brush comes from the argument; the one selected in the context plays no part.
    const BrushEntry* entry = objects_.brush(brush);
    if (!onto || entry == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return 0;
    }
    // Filling with the hollow brush succeeds without drawing. The test must come before the fill,
    // which reads the colour.
    if (!entry->rgb) {
        return 1;  // the hollow brush
    }
    Painter(*onto).fill(rect, *entry->rgb);
    return 1;
}

platform::ColorRef GdiService::setTextColor(platform::Hdc dc, platform::ColorRef color) {
    const kernel::CallScope scope = scheduler_.enterCall("setTextColor", color);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return platform::kClrInvalid;
    }
    const platform::ColorRef previous = state->textColor;
    // The top byte is dropped, so 0xFF0000FF is kept as 0x0000FF. Later drawing uses the new
    // colour; text already drawn does not change.
    state->textColor = color & 0xFFFFFF;
    return previous;
}

platform::ColorRef GdiService::getTextColor(platform::Hdc dc) {
    const kernel::CallScope scope = scheduler_.enterCall("getTextColor", dc.value);
    kernel::SimThread& self = scope.thread();
    const DcState* state = context(self, dc);
    // A missing context has already set lastError, which tells the failure apart from a colour.
    return state != nullptr ? state->textColor : platform::kClrInvalid;
}

platform::ColorRef GdiService::setBkColor(platform::Hdc dc, platform::ColorRef color) {
    const kernel::CallScope scope = scheduler_.enterCall("setBkColor", color);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return platform::kClrInvalid;
    }
    const platform::ColorRef previous = state->bkColor;
    // The colour is stored whatever the background mode, but drawText hands it to the painter only
    // in opaque mode.
    state->bkColor = color & 0xFFFFFF;
    return previous;
}

int GdiService::setBkMode(platform::Hdc dc, int mode) {
    const kernel::CallScope scope =
        scheduler_.enterCall("setBkMode", static_cast<std::uint64_t>(mode));
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return 0;
    }
    // Only these two modes are ever stored here, so drawText can take whatever is not opaque as
    // transparent. A refused mode leaves the old one in place.
    if (mode != platform::kTransparent && mode != platform::kOpaque) {
        self.lastError = platform::kErrorInvalidParameter;
        return 0;
    }
    const int previous = state->bkMode;
    state->bkMode = mode;
    return previous;
}

int GdiService::getBkMode(platform::Hdc dc) {
    const kernel::CallScope scope = scheduler_.enterCall("getBkMode", dc.value);
    kernel::SimThread& self = scope.thread();
    const DcState* state = context(self, dc);
    // Zero stands for failure, as in setBkMode.
    return state != nullptr ? state->bkMode : 0;
}

int GdiService::drawText(platform::Hdc dc, const char16_t* text, int count, platform::Rect* rect,
                         std::uint32_t format) {
    const kernel::CallScope scope = scheduler_.enterCall("drawText", dc.value);
    kernel::SimThread& self = scope.thread();
    DcState* state = context(self, dc);
    if (state == nullptr) {
        return 0;
    }
    const std::optional<DrawTarget> onto = objects_.target(*state);
    const RealFontPtr font = objects_.font(*state);
    // The target is empty once the window is gone, and the font is null without a paint host. When
    // several things are missing, the handle error wins over the parameter error.
    if (!onto || font == nullptr || text == nullptr || rect == nullptr) {
        self.lastError = !onto || font == nullptr ? platform::kErrorInvalidHandle
                                                  : platform::kErrorInvalidParameter;
        return 0;
    }
    // Built only after the null test, because a negative count makes textLength read the text. The
    // view points at the caller's characters and copies none.
    const std::u16string_view content(text, textLength(text, count));
    const bool opaque = state->bkMode == platform::kOpaque;
    // Passing no background colour is how transparent mode reaches the painter. The format goes
    // along unchanged, the measuring flag included, and the layout that comes back serves both the
    // measuring and the drawing case below.
    const Painter::DrawnText drawn = Painter(*onto).drawText(
        *font, content, *rect, format, toRgb(state->textColor),
        opaque ? std::optional<std::uint32_t>(toRgb(state->bkColor)) : std::nullopt);
    // When only measuring, the caller's right and bottom edges are moved to fit the text, while
    // left and top stay. Returning here also keeps measured text out of the window's record.
    if ((format & platform::kDtCalcRect) != 0) {
        rect->right = drawn.layout.extent.right;
        rect->bottom = drawn.layout.extent.bottom;
        return drawn.layout.result;
    }
    // Text on a window is kept for snapshots; a bitmap keeps only its pixels.
    if (state->kind == DcKind::Window && objects_.paintHost() != nullptr) {
        // The record gets its own copy of the text, since the caller's buffer need not outlast the
        // call. The background colour is recorded even for transparent text, with the opaque flag
        // telling whether it was used, and an empty font handle is recorded as the system font.
        objects_.paintHost()->textDrawn(
            state->window,
            TextRecord{rect->left, rect->top, rect->right, rect->bottom, std::u16string(content),
                       format, toRgb(state->textColor), toRgb(state->bkColor), opaque,
                       (state->font.valid() ? state->font : kSystemFont).value,
                       drawn.clippedInk, drawn.ink.left, drawn.ink.top, drawn.ink.right,
                       drawn.ink.bottom});
    }
    return drawn.layout.result;
}

}  // namespace sim::ui::gdi
