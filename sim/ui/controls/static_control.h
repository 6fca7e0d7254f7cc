#pragma once
// Statics: text (left, right or centred, broken between words), bitmaps and icons. A static
// with kSsNotify reports a tap to its parent as kStnClicked; without it, it takes no taps. A
// picture from a template remembers the resource it names until an image is set.
//
// A static paints itself in the colours its parent gives (kWmCtlColorStatic: a hollow brush
// leaves what lies beneath, so the text is drawn over the parent's picture). A picture takes
// the size of its image when it gets one, as the platform's pictures do, unless it is centred
// (kSsCenterImage) or keeps its size (real-size control).
#include "platform/resources.h"
#include "sim/ui/controls/control.h"

namespace sim::ui {

class StaticControl final : public Control {
public:
    platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) override;
    void describe(WindowStation& station, const Window& self, ControlState& state) const override;
    void paint(WindowStation& station, Window& self) const override;

    // The picture a template names, found in the dialog's module (null when it has none).
    void setImageResource(WindowStation& station, Window& self, std::uint32_t id,
                          const platform::BitmapResource* bitmap,
                          const platform::IconResource* icon);

    // One of the system's message box icons (by its kMbIcon type bits), drawn by the system.
    void setSystemIcon(std::uint32_t iconType) { systemIcon_ = iconType; }

private:
    void paintText(WindowStation& station, Window& self) const;
    void paintPicture(WindowStation& station, Window& self) const;
    void fitPicture(WindowStation& station, Window& self, std::int32_t width, std::int32_t height);

    std::uint32_t imageResource_ = 0;
    const platform::BitmapResource* bitmap_ = nullptr;
    const platform::IconResource* icon_ = nullptr;
    std::uint32_t image_ = 0;
    std::uint32_t systemIcon_ = 0;
    bool pressed_ = false;
};

}  // namespace sim::ui
