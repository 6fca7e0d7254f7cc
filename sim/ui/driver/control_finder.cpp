/*
 * Looks a control id up by walking window trees depth first, starting with the foreground window's
 * tree and going on through the z-order. One hidden candidate is carried through all the trees, so
 * the earliest one found is returned if no tree has a control on screen.
 */
#include "sim/ui/driver/control_finder.h"

#include <vector>

#include "sim/ui/window_station.h"

namespace sim::ui {

Window* ControlFinder::find(std::uint32_t id) const {
    WindowManager& windows = station_.windows();
    std::vector<Window*> roots;
    // The foreground window's tree is searched even if it is hidden or minimised, unlike those
    // from the z-order.
    if (Window* front = windows.find(windows.foreground); front != nullptr && !front->dead) {
        roots.push_back(&windows.topLevelOf(*front));
    }
    for (platform::Hwnd h : windows.zOrder()) {
        Window* top = windows.find(h);
        if (top == nullptr || top->dead || !top->visibleFlag() || top->minimised()) {
            continue;
        }
        // Keeps the front tree from being searched twice.
        if (roots.empty() || roots.front() != top) {
            roots.push_back(top);
        }
    }
    Window* hidden = nullptr;
    for (Window* root : roots) {
        if (Window* shown = search(*root, id, hidden)) {
            return shown;
        }
    }
    return hidden;
}

Window* ControlFinder::search(const Window& root, std::uint32_t id, Window*& hidden) const {
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : root.children) {
        Window* c = windows.find(h);
        if (c == nullptr || c->dead || c->destroying) {
            continue;
        }
        if (c->id == id) {
            if (windows.visible(*c) && !windows.topLevelOf(*c).minimised()) {
                return c;
            }
            // A hidden match does not end the search: its own children and later siblings may
            // still hold one on screen.
            if (hidden == nullptr) {
                hidden = c;
            }
        }
        if (Window* deeper = search(*c, id, hidden)) {
            return deeper;
        }
    }
    return nullptr;
}

}  // namespace sim::ui
