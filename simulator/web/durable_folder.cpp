/*
 * Flushes folders with fsync and swaps two of them with a single renameat2. syncTree walks the
 * tree and hands each entry to syncPath, stopping at the first failure; errors come back as
 * results with the path and the system's reason.
 */
#include "simulator/web/durable_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "sim/fs/unique_fd.h"

namespace simulator::web {

namespace {

host::Result<void> syncPath(const std::filesystem::path& path, bool folder) {
    const sim::fs::UniqueFd fd(
        ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) {
        return host::fail("cannot flush " + path.string() + ": " + std::strerror(errno));
    }
    return {};
}

}  // namespace

host::Result<void> syncFolder(const std::filesystem::path& folder) {
    return syncPath(folder, true);
}

host::Result<void> syncTree(const std::filesystem::path& folder) {
    std::error_code failure;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        const bool isFolder = it->is_directory(failure);
        if (failure) {
            break;
        }
        if (auto synced = syncPath(it->path(), isFolder); !synced) {
            return synced;
        }
    }
    // A failed step also ends the loop, so only this check tells an unreadable tree from a
    // finished walk.
    if (failure) {
        return host::fail("cannot read " + folder.string() + ": " + failure.message());
    }
    // The walk yields what is under the folder but not the folder itself, so its own entries are
    // flushed here.
    return syncFolder(folder);
}

host::Result<Swap> swapFolders(const std::filesystem::path& first,
                               const std::filesystem::path& second) {
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0) {
        return Swap::Done;
    }
    // These codes are taken as the exchange being unavailable, which the caller can work around;
    // others, such as a missing folder, are real failures.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        return Swap::NotSupported;
    }
    return host::fail("cannot swap " + first.string() + " and " + second.string() + ": " +
                      std::strerror(errno));
}

}  // namespace simulator::web
