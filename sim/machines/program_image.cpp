#include "sim/machines/program_image.h"

#include <algorithm>

namespace sim::machines {

namespace {

bool validIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string makeProgramImage(std::string_view programId) {
    std::string image(kProgramImageMagic);
    image += '\n';
    image += programId;
    image += '\n';
    return image;
}

std::optional<std::string> parseProgramImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxProgramImageSize) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string magic = std::string(kProgramImageMagic) + '\n';
    if (!text.starts_with(magic)) {
        return std::nullopt;
    }
    text.remove_prefix(magic.size());
    const auto end = text.find('\n');
    if (end == std::string_view::npos || end == 0 || end + 1 != text.size()) {
        return std::nullopt;
    }
    std::string_view id = text.substr(0, end);
    if (!std::all_of(id.begin(), id.end(), validIdCharacter)) {
        return std::nullopt;
    }
    return std::string(id);
}

}  // namespace sim::machines
