#pragma once
// Whole-file reads and writes on the host, for the files a scenario reads (data beside it) and
// the files it saves (traces, logs, the registry). A failure names the file.
#include <filesystem>
#include <string>
#include <string_view>

#include "host/result.h"

namespace simulator {

host::Result<std::string> readHostFile(const std::filesystem::path& path);
host::Result<void> writeHostFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace simulator
