#pragma once
// The pictures of bitmap and icon statics, for the page: each such control in a snapshot gets
// a "picture" (a PNG of the control's size, base64) drawn from the resource its dialog template
// names, in the module of the process that owns the window. The screen picture leaves statics
// as frames; the page shows these instead. Call it from the driver between runs.
#include <nlohmann/json.hpp>

#include "sim/machines/machine.h"

namespace simulator::web {

class PicturePainter {
public:
    explicit PicturePainter(sim::machines::Machine& machine) : machine_(machine) {}

    // Adds the pictures to every window of `snapshot` and the controls nested in them.
    void addTo(nlohmann::ordered_json& snapshot) const;

private:
    void addToWindow(nlohmann::ordered_json& window) const;
    // The control's picture as PNG bytes; empty when its resource cannot be found or drawn.
    std::vector<std::uint8_t> paint(std::uint32_t handle, bool icon, std::uint32_t resource,
                                    std::int32_t width, std::int32_t height) const;

    sim::machines::Machine& machine_;
};

}  // namespace simulator::web
