// make_lock_art FOLDER: writes TalvikLock's four bitmaps and its screen-layout record into
// FOLDER, for its resource script. The pictures come from lock/resources/lock_art.h; the record
// is the layout TalvikDesktop carries too, byte for byte.
#include <cstdio>
#include <iterator>
#include <vector>

#include "contracts/update_screen_layout.h"
#include "lock/resources/lock_art.h"
#include "tools/rc/art_file.h"
#include "tools/rc/bmp_writer.h"

namespace {

using tools::rc::BmpWriter;

using IndexFormula = std::uint8_t (*)(int x, int y);

// The formula yields a palette number for each point, not a colour, and must stay below
// kPaletteSize. Every bitmap made here carries the same full palette, so a number means the same
// colour in each of them. Indices are gathered from the top row down, as bitmap8 expects.
std::vector<std::uint8_t> picture(int width, int height, IndexFormula index) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < lock::art::kPaletteSize; ++i) {
        palette.push_back(lock::art::paletteColour(i));
    }
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices.push_back(index(x, y));
        }
    }
    return BmpWriter::bitmap8(width, height, palette, indices);
}

// What one bitmap needs: its file name, its size and the formula that fills it. A plain function
// pointer lets the table below be constexpr.
struct Output {
    const char* name;
    int width;
    int height;
    IndexFormula index;
};

constexpr Output kPictures[] = {
    {"background.bmp", lock::art::kBackgroundSide, lock::art::kBackgroundSide,
     &lock::art::backgroundIndex},
    {"cell.bmp", lock::art::kCellSide, lock::art::kCellSide, &lock::art::cellIndex},
    {"caption.bmp", lock::art::kCaptionWidth, lock::art::kCaptionHeight, &lock::art::captionIndex},
    {"frame.bmp", lock::art::kFrameWidth, lock::art::kFrameHeight, &lock::art::frameIndex},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_lock_art FOLDER\n");
        return 2;
    }
    // The record's bytes are copied as they stand, with no header or conversion, so the file is
    // exactly as long as the array.
    std::vector<tools::rc::ArtFile> files = {
        {"layout.bin",
         {std::begin(contracts::kUpdateScreenLayoutBytes),
          std::end(contracts::kUpdateScreenLayoutBytes)}},
    };
    // A further bitmap needs only another row in kPictures; this loop draws it and queues it for
    // writing.
    for (const Output& output : kPictures) {
        files.emplace_back(output.name, picture(output.width, output.height, output.index));
    }
    const auto written = tools::rc::writeArtFiles(argv[1], files);
    if (!written) {
        std::fprintf(stderr, "make_lock_art: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
