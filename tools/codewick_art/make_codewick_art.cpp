// make_codewick_art FOLDER: writes Codewick's bitmaps and icons into FOLDER, for its resource
// script. The pictures come from codewick/resources/codewick_art.h and, for the User page's
// hardware keys, codewick/resources/user_key_art.h.
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codewick/resources/codewick_art.h"
#include "codewick/resources/user_key_art.h"
#include "tools/rc/bmp_writer.h"

namespace {

using tools::rc::BmpWriter;
using tools::rc::Picture;

bool save(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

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

bool saveKeyIcons(const std::string& folder) {
    for (int key = 0; key < codewick::art::kKeyCount; ++key) {
        const Picture image[] = {keyIcon(key)};
        if (!save(folder + "/user_key" + std::to_string(key) + ".ico", BmpWriter::icon24(image))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_codewick_art FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Picture icons[] = {icon(32), icon(64)};
    const bool ok =
        save(folder + "/good_read.bmp",
             BmpWriter::bitmap24(feedback(codewick::art::kGoodReadWords))) &&
        save(folder + "/no_read.bmp", BmpWriter::bitmap24(feedback(codewick::art::kNoReadWords))) &&
        save(folder + "/logo.bmp", BmpWriter::bitmap24(logo())) &&
        save(folder + "/codewick.ico", BmpWriter::icon24(icons)) && saveKeyIcons(folder);
    if (!ok) {
        std::fprintf(stderr, "make_codewick_art: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
