// make_desktop_art FOLDER: draws TalvikDesktop's icon (desktop.ico) and its language modules'
// background picture (background.bmp) into FOLDER.
#include <cstdio>
#include <vector>

#include "tools/rc/art_file.h"
#include "tools/rc/bmp_writer.h"

namespace {

using tools::rc::BmpWriter;
using tools::rc::Picture;

constexpr int kBackgroundWidth = 320;
constexpr int kBackgroundHeight = 220;

// Packs the parts as 0x00RRGGBB, the form BmpWriter takes apart again: colour(10, 30, 60) is
// 0x000A1E3C. Each part must lie in 0 to 255, as a larger one would spill into its neighbour.
std::uint32_t colour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue);
}

// A deep blue that lightens towards the right, with a darker panel where the texts stand.
Picture background() {
    Picture picture{kBackgroundWidth, kBackgroundHeight, {}};
    for (int y = 0; y < kBackgroundHeight; ++y) {
        for (int x = 0; x < kBackgroundWidth; ++x) {
            // The upper bounds are exclusive, so the panel covers 150 x 110 pixels.
            const bool panel = x >= 160 && x < 310 && y >= 60 && y < 170;
            // Runs from 40 at the left edge to 119 at x = 319. The multiplication has to come
            // before the division, because x / kBackgroundWidth alone is 0 for every column.
            const int shade = 40 + x * 80 / kBackgroundWidth;
            // At x = 160 the shade is 80, which gives (10, 30, 100) inside the panel and (20, 60,
            // 140) outside it.
            picture.pixels.push_back(panel ? colour(10, 30, shade + 20)
                                           : colour(20, shade / 2 + 20, shade + 60));
        }
    }
    return picture;
}

// A handheld outline on a green ground.
Picture icon(int side) {
    Picture picture{side, side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The bounds are fractions of the side, so the outline keeps its shape at each size.
            // For side 32 the body covers x 8 to 23 and y 4 to 27, and the screen x 10 to 21 and y
            // 8 to 15.
            const bool body =
                x >= side / 4 && x < side * 3 / 4 && y >= side / 8 && y < side * 7 / 8;
            const bool screen =
                x >= side * 5 / 16 && x < side * 11 / 16 && y >= side / 4 && y < side / 2;
            // The screen lies within the body, so it has to be tested first or the body's colour
            // would cover it.
            picture.pixels.push_back(screen ? colour(200, 230, 255)
                                     : body ? colour(40, 40, 48)
                                            : colour(30, 140, 70));
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_desktop_art FOLDER\n");
        return 2;
    }
    const Picture icons[] = {icon(16), icon(32)};
    const tools::rc::ArtFile files[] = {
        {"background.bmp", BmpWriter::bitmap24(background())},
        {"desktop.ico", BmpWriter::icon24(icons)},
    };
    const auto written = tools::rc::writeArtFiles(argv[1], files);
    if (!written) {
        std::fprintf(stderr, "make_desktop_art: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
