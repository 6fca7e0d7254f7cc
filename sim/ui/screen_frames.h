#pragma once
// The frames of one machine's screen that the page has been told of: the newest few, each with
// its version, so that a page showing one of them is sent only the area that changed since, as
// one PNG; a page with none of them (or after the screen changed its size) gets the whole
// screen. Frames are taken only when the screen changed and encoded only when a page asks.
// Kept by the machine's screen composer; filled only while a page watches (the interactive
// simulator), so other runs keep no frames.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/windows.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class ScreenFrames {
public:
    static constexpr std::size_t kKept = 4;

    // Takes the screen as it is now: a new version when it differs from the newest, with the
    // area that changed; nothing when it shows the same.
    std::optional<platform::Rect> update(const gdi::Surface& screen);
    std::uint64_t version() const { return frames_.empty() ? 0 : frames_.back().version; }
    // The frames taken from now on are numbered after `version`: a screen that takes over
    // from another (a simulation loaded in place of the running one) never tells a page of a
    // version it has already shown.
    void numberAfter(std::uint64_t version) { after_ = std::max(after_, version); }

    struct Patch {
        std::uint64_t version = 0;
        bool whole = true;
        platform::Rect area;
        std::int32_t screenWidth = 0;
        std::int32_t screenHeight = 0;
        std::vector<std::uint8_t> png;
    };
    // What a page showing version `since` needs to show the newest. A change of more than half
    // the screen is sent whole, as it costs hardly more.
    Patch since(std::uint64_t since) const;

private:
    struct Frame {
        std::uint64_t version;
        gdi::Surface pixels;
    };
    std::deque<Frame> frames_;
    std::uint64_t after_ = 0;
};

// Where two pictures of one size differ: the smallest rectangle around every changed pixel.
std::optional<platform::Rect> changedArea(const gdi::Surface& before,
                                          const gdi::Surface& after);

}  // namespace sim::ui
