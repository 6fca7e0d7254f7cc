/*
 * Turns a host errno value into the platform error code for the same kind of failure, through one
 * switch that keeps no state.
 */
#include "sim/fs/host_error.h"

#include <cerrno>

#include "platform/results.h"

namespace sim::fs {

std::uint32_t platformErrorFromErrno(int error, std::uint32_t missing) {
    switch (error) {
        // ENOENT does not say whether the file itself or a folder on the way is absent, so the
        // caller passes the code that fits its call in `missing`.
        case ENOENT:
            return missing;
        case ENOTDIR:
            return platform::kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case ELOOP:  // a link met with O_NOFOLLOW: links are never followed
        case EISDIR:
            return platform::kErrorAccessDenied;
        case EEXIST:
            return platform::kErrorFileExists;
        case ENOTEMPTY:
            return platform::kErrorDirNotEmpty;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return platform::kErrorDiskFull;
        case EROFS:
            return platform::kErrorWriteProtect;
        case ENAMETOOLONG:
            return platform::kErrorBadPathname;
        case ENOMEM:
        case EMFILE:
        case ENFILE:
            return platform::kErrorNotEnoughMemory;
        case EBUSY:
        case ETXTBSY:
            return platform::kErrorSharingViolation;
        case EINVAL:
            return platform::kErrorInvalidParameter;
        // Any value not listed lands here, 0 included, so the result means something only after a
        // host call has failed.
        default:
            return platform::kErrorGenFailure;
    }
}

}  // namespace sim::fs
