// make_sample_art FOLDER: writes the sample's bitmaps and icon into FOLDER.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/sim/ui/sample/sample_art.h"
#include "tools/rc/bmp_writer.h"

namespace {

using namespace sim::ui::sample;
using tools::rc::BmpWriter;
using tools::rc::Picture;

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

Picture colour() {
    Picture picture{kColourWidth, kColourHeight, {}};
    for (int y = 0; y < kColourHeight; ++y) {
        for (int x = 0; x < kColourWidth; ++x) {
            picture.pixels.push_back(colourPixel(x, y));
        }
    }
    return picture;
}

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
    file[14 + 32] = file[14 + 33] = 0;
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_art FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Picture keys[] = {key(16), key(32)};
    const bool ok = save(folder + "/colour24.bmp", BmpWriter::bitmap24(colour())) &&
                    save(folder + "/palette8.bmp", palette8()) &&
                    save(folder + "/topdown8.bmp", topDown8()) &&
                    save(folder + "/key.ico", BmpWriter::icon24(keys));
    if (!ok) {
        std::fprintf(stderr, "make_sample_art: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
