/*
 * Handles the messages of a static and paints it as text or as a picture, chosen by the type bits
 * of the window's style. A picture can come from a template resource, a system icon or a handle
 * set by message. These sources sit in separate fields, and painting takes the first one that is
 * filled, so setting a handle has to empty the resource pointers. Mouse messages keep one flag
 * between button down and button up, which decides whether the parent hears of a click.
 */
#include "sim/ui/controls/static_control.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/ui/controls/control_paint.h"
#include "sim/ui/controls/style_bits.h"
#include "sim/ui/gdi/resource_painter.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

platform::LResult StaticControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kStmSetImage:
        case platform::kStmSetIcon: {
            const std::uint32_t old = image_;
            // The two messages carry the handle in different parameters: wParam for kStmSetIcon,
            // lParam for kStmSetImage.
            image_ = static_cast<std::uint32_t>(message == platform::kStmSetIcon ? wParam : lParam);
            // paintPicture looks at the resource pointers before the handle, so a pointer left
            // here would keep the old picture on screen.
            bitmap_ = nullptr;
            icon_ = nullptr;
            station.placement().invalidate(self, false);
            return old;
        }
        case platform::kStmGetImage:
        case platform::kStmGetIcon:
            return image_;
        case platform::kWmLButtonDown:
            // The style is read at button down and the answer kept, so a button up without a noted
            // press reports nothing.
            pressed_ = (self.style & platform::kSsNotify) != 0;
            if (pressed_) {
                tapped(station, self, false);
            }
            return 0;
        case platform::kWmLButtonUp:
            if (pressed_) {
                // Cleared before the parent is told, so the press is already over while the parent
                // handles the click.
                pressed_ = false;
                notifyParent(station, self, platform::kStnClicked);
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

// Stores both pointers but sizes the window only from the one that matches its type. A null
// resource leaves the size as it was.
void StaticControl::setImageResource(WindowStation& station, Window& self, std::uint32_t id,
                                     const platform::BitmapResource* bitmap,
                                     const platform::IconResource* icon) {
    imageResource_ = id;
    bitmap_ = bitmap;
    icon_ = icon;
    const std::uint32_t type = self.style & platform::kSsTypeMask;
    if (type == platform::kSsBitmap && bitmap != nullptr) {
        fitPicture(station, self, bitmap->width, bitmap->height);
    } else if (type == platform::kSsIcon && icon != nullptr) {
        // Icons take the display profile's icon size rather than a size of their own, the same
        // side paintPicture draws them with.
        const std::int32_t side = station.display().profile().iconSize;
        fitPicture(station, self, side, side);
    }
}

void StaticControl::fitPicture(WindowStation& station, Window& self, std::int32_t width,
                               std::int32_t height) {
    if ((self.style & (platform::kSsCenterImage | style::kSsRealSizeControl)) != 0) {
        return;
    }
    // The flags make the call change the size alone: the zero position and the empty window handle
    // are ignored.
    station.placement().setPos(self, {}, 0, 0, width, height,
                               platform::kSwpNoMove | platform::kSwpNoZOrder |
                                   platform::kSwpNoActivate);
}

void StaticControl::paint(WindowStation& station, Window& self) const {
    const std::uint32_t type = self.style & platform::kSsTypeMask;
    if (type == platform::kSsBitmap || type == platform::kSsIcon) {
        paintPicture(station, self);
    } else {
        paintText(station, self);
    }
}

void StaticControl::paintText(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, platform::kWmCtlColorStatic);
    paint.fillBackground();
    if (self.text.empty()) {
        return;
    }
    // These two types stay on one line, while the default case breaks left-aligned text between
    // words.
    constexpr std::uint32_t kLeftNoWordWrap = 0x0C;
    constexpr std::uint32_t kSimple = 0x0B;
    std::uint32_t format = platform::kDtExpandTabs;
    switch (self.style & platform::kSsTypeMask) {
        case platform::kSsCenter:
            format |= platform::kDtCenter | platform::kDtWordBreak;
            break;
        case platform::kSsRight:
            format |= platform::kDtRight | platform::kDtWordBreak;
            break;
        case kLeftNoWordWrap:
        case kSimple:
            format |= platform::kDtSingleLine;
            break;
        default:
            format |= platform::kDtWordBreak;
            break;
    }
    if ((self.style & platform::kSsCenterImage) != 0) {
        // Vertical centring works only on single-line text, so word breaking has to go. The
        // horizontal bits stay: a kSsCenter text with this style ends up centred both ways.
        format = (format & ~platform::kDtWordBreak) | platform::kDtSingleLine | platform::kDtVCenter;
    }
    if ((self.style & style::kSsNoPrefix) != 0) {
        format |= platform::kDtNoPrefix;
    }
    paint.text(self.text, paint.client(), format,
               paint.enabled() ? paint.textColour() : paint.theme().grayText,
               paint.textBackground());
}

// Tries the sources in a fixed order: system icon, template bitmap, template icon, then the
// handle. Each of the first three returns once drawn, so at most one picture appears.
void StaticControl::paintPicture(WindowStation& station, Window& self) const {
    ControlPaint paint(station, self, platform::kWmCtlColorStatic);
    paint.fillBackground();
    const platform::Rect r = paint.client();
    const bool centred = (self.style & platform::kSsCenterImage) != 0;
    gdi::Painter& p = paint.painter();
    if (systemIcon_ != 0) {
        const std::int32_t side = station.display().profile().iconSize;
        paint.draw().messageIcon({0, 0, side, side}, systemIcon_);
        return;
    }
    if (bitmap_ != nullptr) {
        // In a client area 100 wide, a bitmap 32 wide starts at 34. One wider than the area gets a
        // negative start, (20 - 32) / 2 = -6, and so loses about the same amount on both sides.
        const std::int32_t x = centred ? (r.width() - bitmap_->width) / 2 : 0;
        const std::int32_t y = centred ? (r.height() - bitmap_->height) / 2 : 0;
        p.bitmap(*bitmap_, x, y);
        return;
    }
    if (icon_ != nullptr) {
        const std::int32_t side = station.display().profile().iconSize;
        const std::int32_t x = centred ? (r.width() - side) / 2 : 0;
        const std::int32_t y = centred ? (r.height() - side) / 2 : 0;
        p.icon(*icon_, x, y, side, side);
        return;
    }
    // A bitmap set by handle: one of the machine's GDI bitmaps.
    if (gdi::GdiObjects* objects = station.gdi()) {
        // A handle that names no bitmap, such as the initial 0, may find no entry; then only the
        // background is painted.
        if (const gdi::BitmapEntry* entry = objects->bitmap(platform::Hbitmap{image_})) {
            const gdi::GdiBitmap& b = entry->bitmap;
            const std::int32_t x = centred ? (r.width() - b.width()) / 2 : 0;
            const std::int32_t y = centred ? (r.height() - b.height()) / 2 : 0;
            p.bitmap(b, {0, 0, b.width(), b.height()}, {x, y, x + b.width(), y + b.height()});
        }
    }
}

void StaticControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    switch (self.style & platform::kSsTypeMask) {
        case platform::kSsBitmap:
            state.kind = "bitmap";
            break;
        case platform::kSsIcon:
            state.kind = "icon";
            break;
        default:
            state.kind = "static";
            break;
    }
    state.imageResource = imageResource_;
    state.imageHandle = image_;
}

}  // namespace sim::ui
