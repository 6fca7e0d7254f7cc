#pragma once
// The files the artwork generators write: each one whole, replacing what was there, so a build
// that cannot write one stops with its name.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/result.h"

namespace tools::rc {

// A file's name within the generator's folder, and its bytes.
using ArtFile = std::pair<std::string, std::vector<std::uint8_t>>;

host::Result<void> writeArtFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Writes every file into `folder`; fails with the first one that cannot be written.
host::Result<void> writeArtFiles(const std::string& folder, std::span<const ArtFile> files);

}  // namespace tools::rc
