#pragma once
// A lock on a host folder held for as long as the object lives: a lock file in the folder,
// flock'd, so that a second simulator started on the same state folder is told so at once
// instead of both saving into it (the last to stop would silently win). The kernel lets go of
// the lock when the process ends however it ends, so a simulator that was killed leaves no
// stale lock behind.
#include <filesystem>

#include "host/result.h"
#include "sim/fs/unique_fd.h"

namespace simulator::web {

class FolderLock {
public:
    static constexpr char kLockFile[] = "lock";

    // Takes the folder's lock without waiting. A failure says the folder is in use by another
    // simulator, or why its lock file cannot be made.
    static host::Result<FolderLock> take(const std::filesystem::path& folder);

    FolderLock(FolderLock&&) noexcept = default;
    FolderLock& operator=(FolderLock&&) noexcept = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() = default;

private:
    explicit FolderLock(sim::fs::UniqueFd fd) : fd_(std::move(fd)) {}

    sim::fs::UniqueFd fd_;
};

}  // namespace simulator::web
