#pragma once
// Host folders written so that a power cut or a kill never leaves half of a change: everything
// in a folder flushed to the disk, and two folders swapped in one step.
#include <filesystem>

#include "host/result.h"

namespace simulator::web {

// Flushes every file and folder under `folder`, and the folder itself, to the disk; a failure
// names the first that could not be flushed.
host::Result<void> syncTree(const std::filesystem::path& folder);
// Flushes the folder's own entries (names made, renamed or removed in it).
host::Result<void> syncFolder(const std::filesystem::path& folder);

enum class Swap { Done, NotSupported };
// Exchanges the two folders' names in one step: a reader finds each name holding one of the
// two, never neither. NotSupported where the file system cannot (the caller then renames in
// steps); a failure for any other refusal.
host::Result<Swap> swapFolders(const std::filesystem::path& first,
                               const std::filesystem::path& second);

}  // namespace simulator::web
