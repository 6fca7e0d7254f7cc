/*
 * Writes and strictly parses the text of a program image. A valid id that keeps the image within
 * the size limit comes back unchanged from a round trip.
 */
#include "sim/machines/program_image.h"

#include <algorithm>
#include <string>

namespace sim::machines {

namespace {

bool validIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

// Does not check the id: an empty one, or one with a space, gives an image that
// `parseProgramImage` rejects.
std::string makeProgramImage(std::string_view programId) {
    std::string image(kProgramImageMagic);
    image += '\n';
    image += programId;
    image += '\n';
    return image;
}

host::Result<std::string> parseProgramImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxProgramImageSize) {
        return host::fail("larger than " + std::to_string(kMaxProgramImageSize) + " bytes");
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string magic = std::string(kProgramImageMagic) + '\n';
    if (!text.starts_with(magic)) {
        return host::fail("no program image line");
    }
    text.remove_prefix(magic.size());
    const auto end = text.find('\n');
    // The first newline after the magic line must be the last byte: "Lock\n" has `end` 4 and size
    // 5 and passes, while "Lock", "\n" and "Lock\nx" fail.
    if (end == std::string_view::npos || end == 0 || end + 1 != text.size()) {
        return host::fail("not one program id line");
    }
    std::string_view id = text.substr(0, end);
    if (!std::all_of(id.begin(), id.end(), validIdCharacter)) {
        return host::fail("a program id of other characters than letters, digits, - _ .");
    }
    return std::string(id);
}

}  // namespace sim::machines
