/*
 * Returns the composer's screen as a surface, or encodes it straight to a PNG file and passes on
 * any failure.
 */
#include "sim/ui/driver/screen_image.h"

#include <algorithm>

#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

gdi::Surface ScreenImage::compose() const {
    return station_.composer().screen();
}

host::Result<void> ScreenImage::writePng(const std::string& path) const {
    return gdi::PngCodec::writeFile(station_.composer().screen(), path);
}

}  // namespace sim::ui
