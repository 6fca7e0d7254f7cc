#include "simulator/scenario/host_files.h"

#include <fstream>
#include <iterator>

namespace simulator {

bool readHostFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the host file " + path.string();
        return false;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = "cannot read the host file " + path.string();
        return false;
    }
    *bytes = std::move(content);
    return true;
}

bool writeHostFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write the host file " + path.string();
        return false;
    }
    return true;
}

}  // namespace simulator
