#pragma once
// Whole folder trees between two file systems (a machine's and a host folder), for saving and
// restoring a machine's files.
#include "host/result.h"
#include "sim/fs/file_system.h"

namespace simulator::web {

// Copies every file and folder under the root of `from` into the root of `to`; a failure names
// the first file or folder that could not be copied.
host::Result<void> copyTree(sim::fs::FileSystem& from, sim::fs::FileSystem& to);
// Empties the root of `files`, folders and all; what cannot go (an open file) stays.
void clearTree(sim::fs::FileSystem& files);

}  // namespace simulator::web
