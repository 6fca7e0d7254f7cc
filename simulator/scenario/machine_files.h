#pragma once
// Whole-file reads and writes on a simulated machine's file system, for set-up and saving: a
// scenario puts a host file on the handheld, or saves one of the handheld's files.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/fs/file_system.h"

namespace simulator {

// The file's bytes; a platform error code (kErrorFileNotFound, ...) when it cannot be read.
std::uint32_t readMachineFile(sim::fs::FileSystem& files, std::u16string_view path,
                              std::string* bytes);
// Creates the folders on the way as needed, then replaces the file with `bytes`.
std::uint32_t writeMachineFile(sim::fs::FileSystem& files, std::u16string_view path,
                               std::string_view bytes);

}  // namespace simulator
