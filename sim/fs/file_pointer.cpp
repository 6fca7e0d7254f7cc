/*
 * Works out a new file position in unsigned 64-bit arithmetic, testing each sum or difference
 * before computing it, so a refused move returns before `*position` is written.
 */
#include "sim/fs/file_pointer.h"

#include <limits>

#include "platform/files.h"
#include "platform/results.h"

namespace sim::fs {

std::uint32_t moveFilePointer(std::uint64_t* position, std::uint64_t size, std::int64_t distance,
                              std::uint32_t method, std::uint64_t* newPosition) {
    std::uint64_t base = 0;
    switch (method) {
        case platform::kFileBegin:
            base = 0;
            break;
        case platform::kFileCurrent:
            base = *position;
            break;
        case platform::kFileEnd:
            base = size;
            break;
        default:
            return platform::kErrorInvalidParameter;
    }
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t target = 0;
    if (distance >= 0) {
        const auto forward = static_cast<std::uint64_t>(distance);
        // Subtracting from the limit cannot wrap, since forward is at most kLargest, and it avoids
        // forming a sum that is too large. A forward move may still land on kLargest itself.
        if (base > kLargest - forward) {
            return platform::kErrorInvalidParameter;
        }
        target = base + forward;
    } else {
        // Negating the most negative value overflows; -(distance + 1) + 1 does not.
        const std::uint64_t backward = static_cast<std::uint64_t>(-(distance + 1)) + 1;
        // From base 10, a distance of -10 gives target 0, while -11 is refused because the
        // subtraction would wrap to a huge position.
        if (backward > base) {
            return platform::kErrorInvalidParameter;
        }
        target = base - backward;
    }
    *position = target;
    if (newPosition != nullptr) {
        *newPosition = target;
    }
    return platform::kErrorSuccess;
}

}  // namespace sim::fs
