// make_codewick_art FOLDER: writes Codewick's bitmaps and icons into FOLDER, for its resource
// script. The pictures come from codewick/resources/codewick_art.h and, for the User page's
// hardware keys, codewick/resources/user_key_art.h.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "codewick/resources/codewick_art.h"
#include "codewick/resources/user_key_art.h"
#include "tools/rc/art_file.h"
#include "tools/rc/bmp_writer.h"

namespace {

using tools::rc::ArtFile;
using tools::rc::BmpWriter;
using tools::rc::Picture;

// Asks picturePixel for the colour of each point. The y loop must stay the outer one: pixels are
// pushed from the top row down, so (x, y) lands at index y * width + x, which is where BmpWriter
// looks for it.
Picture feedback(std::string_view words) {
    using namespace codewick::art;
    Picture picture{kPictureWidth, kPictureHeight, {}};
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            picture.pixels.push_back(picturePixel(words, x, y));
        }
    }
    return picture;
}

Picture logo() {
    using namespace codewick::art;
    Picture picture{kLogoWidth, kLogoHeight, {}};
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            picture.pixels.push_back(logoPixel(x, y));
        }
    }
    return picture;
}

// The side goes on to the pixel function, so each size is computed at its own resolution and not
// scaled from another picture.
Picture icon(int side) {
    Picture picture{side, side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.pixels.push_back(codewick::art::iconPixel(side, x, y));
        }
    }
    return picture;
}

// One 64 x 64 image of hardware key `key`.
Picture keyIcon(int key) {
    using namespace codewick::art;
    Picture picture{kKeyIconSide, kKeyIconSide, {}};
    for (int y = 0; y < kKeyIconSide; ++y) {
        for (int x = 0; x < kKeyIconSide; ++x) {
            picture.pixels.push_back(keyIconPixel(key, x, y));
        }
    }
    return picture;
}

// Appends one file per key, numbered from 0 without padding: user_key0.ico, user_key1.ico and so
// on up to kKeyCount - 1.
void addKeyIcons(std::vector<ArtFile>& files) {
    for (int key = 0; key < codewick::art::kKeyCount; ++key) {
        // An array of one, because icon24 takes a sequence of pictures and puts them all into the
        // same file.
        const Picture image[] = {keyIcon(key)};
        files.emplace_back("user_key" + std::to_string(key) + ".ico", BmpWriter::icon24(image));
    }
}

}  // namespace

// Exit code 2 means a wrong call and 1 a file that could not be written. FOLDER must exist
// already, since nothing on this path creates it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_codewick_art FOLDER\n");
        return 2;
    }
    // Both sizes go into codewick.ico, so Windows can pick the one that suits the place where it
    // is shown.
    const Picture icons[] = {icon(32), icon(64)};
    std::vector<ArtFile> files = {
        {"good_read.bmp", BmpWriter::bitmap24(feedback(codewick::art::kGoodReadWords))},
        {"no_read.bmp", BmpWriter::bitmap24(feedback(codewick::art::kNoReadWords))},
        {"logo.bmp", BmpWriter::bitmap24(logo())},
        {"codewick.ico", BmpWriter::icon24(icons)},
    };
    // The key icons join the list before the write, so all pictures are finished in memory before
    // the first file is touched.
    addKeyIcons(files);
    const auto written = tools::rc::writeArtFiles(argv[1], files);
    if (!written) {
        std::fprintf(stderr, "make_codewick_art: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
