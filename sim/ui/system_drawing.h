#pragma once
// The pieces the system draws controls, frames and the shell from, in a machine's theme: button
// faces, arrows and arrow buttons, check marks, scroll bars, the message box icons, the start
// flag. Each takes a rectangle in the painter's coordinates.
#include <cstdint>

#include "platform/windows.h"
#include "sim/ui/gdi/painter.h"
#include "sim/ui/theme.h"

namespace sim::ui {

enum class Direction { Up, Down, Left, Right };

// The states a button face shows.
struct FaceState {
    bool pressed = false;
    bool isDefault = false;
    bool enabled = true;
};

class SystemDrawing {
public:
    SystemDrawing(gdi::Painter& painter, const Theme& theme) : p_(painter), t_(theme) {}

    // A push button's face and outline; returns the colour its text is drawn in.
    std::uint32_t buttonFace(const platform::Rect& r, const FaceState& state);
    // A filled triangle pointing `direction`, centred in `r`, about half its size.
    void arrow(const platform::Rect& r, Direction direction, std::uint32_t colour);
    // A small button with an arrow: up-down halves, a drop-down's button, scroll bar ends.
    void arrowButton(const platform::Rect& r, Direction direction, const FaceState& state);
    // The tick of a checked box, inside `r`.
    void checkMark(const platform::Rect& r, std::uint32_t colour);
    // A vertical scroll bar in `r` showing `visible` of `total` units from `first`.
    void scrollBar(const platform::Rect& r, std::int32_t first, std::int32_t visible,
                   std::int32_t total);
    // A one-line frame around a white well (edits, lists, check boxes).
    void well(const platform::Rect& r, std::uint32_t inside, std::uint32_t outline);
    // The icons of message boxes, by their kMbIcon type bits; false for a type without one.
    bool messageIcon(const platform::Rect& r, std::uint32_t iconType);
    // The shell's start flag.
    void startFlag(const platform::Rect& r);

private:
    gdi::Painter& p_;
    const Theme& t_;
};

}  // namespace sim::ui
