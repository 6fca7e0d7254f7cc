#pragma once
// The whole screen of a machine as one picture: the machine's own pixels as its display shows
// them (see ScreenComposer), for pictures saved as PNG and the page. Call it from the driver
// between runs.
#include <string>

#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class WindowStation;

class ScreenImage {
public:
    explicit ScreenImage(WindowStation& station) : station_(station) {}

    gdi::Surface compose() const;
    bool writePng(const std::string& path, std::string& error) const;

private:
    WindowStation& station_;
};

}  // namespace sim::ui
