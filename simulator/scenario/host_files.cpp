#include "simulator/scenario/host_files.h"

#include <fstream>
#include <iterator>

namespace simulator {

host::Result<std::string> readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return host::fail("cannot read the host file " + path.string());
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return host::fail("cannot read the host file " + path.string());
    }
    return content;
}

host::Result<void> writeHostFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return host::fail("cannot write the host file " + path.string());
    }
    return {};
}

}  // namespace simulator
