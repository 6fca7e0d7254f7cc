// make_sample_art FOLDER: writes the sample's bitmaps and icon into FOLDER.
#include <cstdio>
#include <vector>

#include "tests/sim/ui/sample/sample_art.h"
#include "tools/rc/art_file.h"
#include "tools/rc/bmp_writer.h"

namespace {

using namespace sim::ui::sample;
using tools::rc::BmpWriter;
using tools::rc::Picture;

// Builds the sample's three bitmaps and its icon in memory and writes them to the folder named on
// the command line. The pixel values come from the functions and sizes in sample_art.h, so the
// files follow from the same definitions as any other code that uses that header. Each builder
// walks the picture row by row from y = 0, x running fastest, and the writer turns the result into
// file bytes.
Picture colour() {
    Picture picture{kColourWidth, kColourHeight, {}};
    for (int y = 0; y < kColourHeight; ++y) {
        for (int x = 0; x < kColourWidth; ++x) {
            picture.pixels.push_back(colourPixel(x, y));
        }
    }
    return picture;
}

// The side is handed on to keyPixel, so each icon size is drawn for itself and not scaled from
// another.
Picture key(int side) {
    Picture picture{side, side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.pixels.push_back(keyPixel(side, x, y));
        }
    }
    return picture;
}

std::vector<std::uint8_t> palette8() {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < kPaletteHeight; ++y) {
        for (int x = 0; x < kPaletteWidth; ++x) {
            indices.push_back(paletteIndex(x, y));
        }
    }
    return BmpWriter::bitmap8(kPaletteWidth, kPaletteHeight, kPaletteColours, indices);
}

std::vector<std::uint8_t> topDown8() {
    std::vector<std::uint32_t> greys;
    for (int i = 0; i < 256; ++i) {
        greys.push_back(greyColour(i));
    }
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < kTopDownHeight; ++y) {
        for (int x = 0; x < kTopDownWidth; ++x) {
            indices.push_back(topDownIndex(x, y));
        }
    }
    // A full palette is written as "all colours" (0 used), as most painting programs do.
    std::vector<std::uint8_t> file =
        BmpWriter::bitmap8(kTopDownWidth, kTopDownHeight, greys, indices, true);
    // The file header takes 14 bytes, and the count of used colours is at offset 32 of the info
    // header after it, low byte first. 256 is stored as 00 01 00 00, so clearing bytes 46 and 47
    // makes the whole field 0.
    file[14 + 32] = file[14 + 33] = 0;
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failed write and 0 success, so a build step can stop on
    // failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_art FOLDER\n");
        return 2;
    }
    const Picture keys[] = {key(16), key(32)};
    const tools::rc::ArtFile files[] = {
        {"colour24.bmp", BmpWriter::bitmap24(colour())},
        {"palette8.bmp", palette8()},
        {"topdown8.bmp", topDown8()},
        {"key.ico", BmpWriter::icon24(keys)},
    };
    const auto written = tools::rc::writeArtFiles(argv[1], files);
    if (!written) {
        std::fprintf(stderr, "make_sample_art: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
