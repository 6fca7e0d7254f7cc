/*
 * Moves whole files between the host disk and strings in memory; a failure becomes a host::fail
 * that carries the path, and the read side turns stream exceptions into one as well.
 */
#include "simulator/scenario/host_files.h"

#include <fstream>
#include <ios>
#include <iterator>
#include <system_error>

namespace simulator {

host::Result<std::string> readHostFile(const std::filesystem::path& path) {
    const auto cannot = [&](std::string_view why) {
        return host::fail("cannot read the host file " + path.string() + std::string(why));
    };
    // A folder opens as a stream, and reading it then throws rather than failing.
    std::error_code error;
    // The error_code overload returns false on a failed lookup instead of throwing, so a missing
    // path falls through to the open check below.
    if (std::filesystem::is_directory(path, error)) {
        return cannot(": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return cannot("");
    }
    try {
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return cannot("");
        }
        return content;
    } catch (const std::ios_base::failure&) {
        return cannot("");
    }
}

host::Result<void> writeHostFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the one check after it covers the open, the write
    // and the flush.
    out.close();
    if (!out) {
        return host::fail("cannot write the host file " + path.string());
    }
    return {};
}

}  // namespace simulator
