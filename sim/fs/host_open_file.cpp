/*
 * Reads and writes an open host file at a position kept in the object, leaving the descriptor's
 * own offset unused. read and write check the access bits given at the open, loop until the count
 * is met or the host stops, then advance the position by what was moved; seek changes only that
 * position. The sharing lease is held as long as the object lives.
 */
#include "sim/fs/host_open_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/file_pointer.h"
#include "sim/fs/host_error.h"

namespace sim::fs {

// Takes over both the descriptor and the lease.
HostOpenFile::HostOpenFile(UniqueFd fd, std::uint32_t access, SharingTable::Lease lease)
    : fd_(std::move(fd)), access_(access), lease_(std::move(lease)) {}

std::uint32_t HostOpenFile::read(void* buffer, std::uint32_t count, std::uint32_t* done) {
    if (done != nullptr) {
        *done = 0;
    }
    if ((access_ & platform::kGenericRead) == 0) {
        return platform::kErrorAccessDenied;
    }
    if (buffer == nullptr && count != 0) {
        return platform::kErrorInvalidParameter;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::uint32_t total = 0;
    // A short read is not the end; only 0 bytes is. At position 100 of a 104-byte file, a request
    // for 10 gets 4, then 0, and succeeds with 4 done and the position at 104.
    while (total < count) {
        const ssize_t got =
            ::pread(fd_.get(), bytes + total, count - total, static_cast<off_t>(position_ + total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Leaves without moving the position, and `done` stays 0 even if earlier rounds read
        // something.
        if (got < 0) {
            return platformErrorFromErrno(errno, platform::kErrorReadFault);
        }
        if (got == 0) {
            break;  // the end of the file
        }
        total += static_cast<std::uint32_t>(got);
    }
    position_ += total;
    if (done != nullptr) {
        *done = total;
    }
    return platform::kErrorSuccess;
}

std::uint32_t HostOpenFile::write(const void* buffer, std::uint32_t count, std::uint32_t* done) {
    if (done != nullptr) {
        *done = 0;
    }
    if ((access_ & platform::kGenericWrite) == 0) {
        return platform::kErrorAccessDenied;
    }
    if (buffer == nullptr && count != 0) {
        return platform::kErrorInvalidParameter;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::uint32_t total = 0;
    std::uint32_t result = platform::kErrorSuccess;
    while (total < count) {
        const ssize_t put = ::pwrite(fd_.get(), bytes + total, count - total,
                                     static_cast<off_t>(position_ + total));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Breaks rather than returns, so bytes already written are still counted in the position
        // and in `done`. A result of 0 is treated as a fault, or the loop might never end.
        if (put <= 0) {
            result = put < 0 ? platformErrorFromErrno(errno, platform::kErrorWriteFault)
                             : platform::kErrorWriteFault;
            break;
        }
        total += static_cast<std::uint32_t>(put);
    }
    position_ += total;
    if (done != nullptr) {
        *done = total;
    }
    return result;
}

std::uint32_t HostOpenFile::seek(std::int64_t distance, std::uint32_t method,
                                 std::uint64_t* newPosition) {
    return moveFilePointer(&position_, size(), distance, method, newPosition);
}

// Asked of the host on each call, so growth through other opens is seen; a failure reads as 0.
std::uint64_t HostOpenFile::size() const {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0 || status.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace sim::fs
