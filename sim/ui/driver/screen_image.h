#pragma once
// The whole screen of a machine as one picture: the machine's own pixels as its display shows
// them (see ScreenComposer), for pictures saved as PNG and the page. Call it from the driver
// between runs.
#include <string>

#include "host/result.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class WindowStation;

class ScreenImage {
public:
    explicit ScreenImage(WindowStation& station) : station_(station) {}

    gdi::Surface compose() const;
    host::Result<void> writePng(const std::string& path) const;

private:
    WindowStation& station_;
};

}  // namespace sim::ui
