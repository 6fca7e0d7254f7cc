/*
 * Opens or creates the lock file and takes an exclusive flock on it without waiting. The file's
 * presence means nothing by itself; only the flock counts.
 */
#include "simulator/web/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace simulator::web {

host::Result<FolderLock> FolderLock::take(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kLockFile;
    sim::fs::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        return host::fail("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return host::fail(folder.string() + " is in use by another simulator");
        }
        return host::fail("cannot lock " + path.string() + ": " + std::strerror(errno));
    }
    // The lock belongs to the open descriptor, so moving it into the object keeps the lock held.
    return FolderLock(std::move(fd));
}

}  // namespace simulator::web
