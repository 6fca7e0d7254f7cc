#pragma once
// Whole-file reads and writes on the host, for the files a scenario reads (data beside it) and
// the files it saves (traces, logs, the registry).
#include <filesystem>
#include <string>
#include <string_view>

namespace simulator {

// False with a message naming the file in `*error`.
bool readHostFile(const std::filesystem::path& path, std::string* bytes, std::string* error);
bool writeHostFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);

}  // namespace simulator
