#pragma once
// Finds a control by id the way a person looks for it: in the window in front first, then in
// the other top-level windows on screen, front to back. A control that is on screen wins over
// one with the same id that is hidden (a property sheet's pages share ids), so a hidden or
// disabled control is only reported when no usable one of that id is on screen.
#include <cstdint>

namespace sim::ui {

class Window;
class WindowStation;

class ControlFinder {
public:
    explicit ControlFinder(WindowStation& station) : station_(station) {}

    // The control, or null when no window in front or on screen has one of that id.
    Window* find(std::uint32_t id) const;

private:
    // The first descendant of `root` with that id that is on screen, else the first at all.
    Window* search(const Window& root, std::uint32_t id, Window*& hidden) const;

    WindowStation& station_;
};

}  // namespace sim::ui
