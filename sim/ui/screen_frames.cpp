/*
 * Keeps the newest pictures of the screen and works out what a page needs to catch up with them.
 * update() stores a picture under a higher version only when it differs from the newest; since()
 * compares the frame a page names with the newest and encodes the difference as a PNG. Both rely
 * on changedArea(). The queue runs from oldest to newest, so back() is the current screen and
 * front() is the one to give up.
 */
#include "sim/ui/screen_frames.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sim/ui/gdi/png_codec.h"

namespace sim::ui {

using gdi::Surface;

// The right and bottom edges are exclusive. If row 5 differs in columns 3 and 7 and row 9 in
// column 2, the result is left 2, top 5, right 8, bottom 10. Pictures of different sizes count as
// changed all over, which also keeps the row comparisons below within both.
std::optional<platform::Rect> changedArea(const Surface& before, const Surface& after) {
    if (before.width() != after.width() || before.height() != after.height()) {
        return platform::Rect{0, 0, after.width(), after.height()};
    }
    std::int32_t top = -1;
    std::int32_t bottom = -1;
    std::int32_t left = after.width();
    std::int32_t right = 0;
    for (std::int32_t y = 0; y < after.height(); ++y) {
        const auto a = before.row(y);
        const auto b = after.row(y);
        if (std::equal(a.begin(), a.end(), b.begin())) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y + 1;
        const auto first = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
        std::int32_t last = after.width();
        while (last > 0 && a[static_cast<std::size_t>(last - 1)] == b[static_cast<std::size_t>(last - 1)]) {
            --last;
        }
        left = std::min(left, static_cast<std::int32_t>(first));
        right = std::max(right, last);
    }
    if (top < 0) {
        return std::nullopt;
    }
    return platform::Rect{left, top, right, bottom};
}

std::optional<platform::Rect> ScreenFrames::update(const Surface& screen) {
    std::optional<platform::Rect> area;
    if (frames_.empty()) {
        area = platform::Rect{0, 0, screen.width(), screen.height()};
    } else {
        area = changedArea(frames_.back().pixels, screen);
    }
    if (!area) {
        return std::nullopt;
    }
    // Versions only rise, and 0 stays free to mean no frame. With the newest at 7 and after_ at
    // 12, the next is 13.
    const std::uint64_t next = std::max(version(), after_) + 1;
    if (frames_.size() < kKept) {
        frames_.push_back({next, screen});
        return area;
    }
    // The oldest frame's pixels take the new one's, in the memory they already have.
    Frame reused = std::move(frames_.front());
    frames_.pop_front();
    reused.version = next;
    reused.pixels = screen;
    frames_.push_back(std::move(reused));
    return area;
}

// A version that matches no kept frame, because it was dropped or never existed, leaves the patch
// at its starting state: the whole screen.
ScreenFrames::Patch ScreenFrames::since(std::uint64_t since) const {
    Patch patch;
    if (frames_.empty()) {
        return patch;
    }
    const Frame& newest = frames_.back();
    patch.version = newest.version;
    patch.screenWidth = newest.pixels.width();
    patch.screenHeight = newest.pixels.height();
    patch.area = {0, 0, patch.screenWidth, patch.screenHeight};
    for (const Frame& frame : frames_) {
        if (frame.version != since || frame.version == newest.version) {
            continue;
        }
        const std::optional<platform::Rect> area = changedArea(frame.pixels, newest.pixels);
        // The sizes are checked because changedArea() also returns an area after a resize, where a
        // patch would not fit the page's old picture. On 320 by 240, an area of 160 by 240 is
        // exactly half and still goes as a patch; a column more sends the whole screen. The
        // products are taken in 64 bits.
        if (area && frame.pixels.width() == newest.pixels.width() &&
            frame.pixels.height() == newest.pixels.height() &&
            2 * static_cast<std::int64_t>(area->width()) * area->height() <=
                static_cast<std::int64_t>(patch.screenWidth) * patch.screenHeight) {
            patch.whole = false;
            patch.area = *area;
        }
    }
    // The page is up to date: it gets the version and the screen's size with an empty area, and no
    // PNG is encoded.
    if (since == newest.version) {
        patch.whole = false;
        patch.area = {};
        return patch;  // nothing to send
    }
    Surface part(patch.area.width(), patch.area.height());
    for (std::int32_t y = 0; y < part.height(); ++y) {
        const auto from = newest.pixels.row(patch.area.top + y);
        std::copy_n(from.begin() + patch.area.left, part.width(), part.row(y).begin());
    }
    // The part is never empty here; libpng fails only short of memory, and the frame then goes
    // without its picture.
    if (auto png = gdi::PngCodec::encode(part)) {
        patch.png = *std::move(png);
    }
    return patch;
}

}  // namespace sim::ui
