/*
 * Writes finished byte sequences to disk and stops at the first failure, leaving the files written
 * before it in place.
 */
#include "tools/rc/art_file.h"

#include <fstream>

namespace tools::rc {

host::Result<void> writeArtFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out before the check; a failed open shows here too, since the
    // stream keeps its error state.
    if (!out.flush()) {
        return host::fail(path + ": cannot be written");
    }
    return {};
}

host::Result<void> writeArtFiles(const std::string& folder, std::span<const ArtFile> files) {
    for (const auto& [name, bytes] : files) {
        const auto written = writeArtFile(folder + "/" + name, bytes);
        if (!written) {
            return written;
        }
    }
    return {};
}

}  // namespace tools::rc
