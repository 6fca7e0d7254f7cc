/*
 * Turns a request and what was found at the path into an open plan or an error, without touching a
 * file system itself. The plan is cleared first, then bad dispositions and folders are turned
 * away, and the rest splits on whether the file is missing or there. The sharing access comes last
 * because it depends on whether the plan empties the file.
 */
#include "sim/fs/open_rules.h"

#include "platform/files.h"
#include "platform/results.h"

namespace sim::fs {

std::uint32_t checkDisposition(std::uint32_t disposition) {
    return disposition >= platform::kCreateNew && disposition <= platform::kTruncateExisting
               ? platform::kErrorSuccess
               : platform::kErrorInvalidParameter;
}

std::uint32_t planOpen(std::uint32_t access, std::uint32_t disposition, EntryKind found,
                       bool readOnly, OpenPlan* plan) {
    using namespace platform;
    *plan = OpenPlan{};
    if (const std::uint32_t error = checkDisposition(disposition); error != kErrorSuccess) {
        return error;
    }
    if (found == EntryKind::kFolder) {
        return kErrorAccessDenied;
    }
    const bool wantsWrite = (access & kGenericWrite) != 0;
    if (found == EntryKind::kMissing) {
        if (disposition == kOpenExisting || disposition == kTruncateExisting) {
            return kErrorFileNotFound;
        }
        plan->create = true;
    } else {
        if (disposition == kCreateNew) {
            return kErrorFileExists;
        }
        if (disposition == kTruncateExisting && !wantsWrite) {
            return kErrorAccessDenied;
        }
        plan->truncate = disposition == kCreateAlways || disposition == kTruncateExisting;
        // kCreateAlways with read access alone on a read-only file is refused here, since truncate
        // is already true. The plan may be half filled at this point, so it counts only with
        // kErrorSuccess.
        if (readOnly && (wantsWrite || plan->truncate)) {
            return kErrorAccessDenied;
        }
        plan->existed = true;
    }
    plan->sharingAccess = access & (kGenericRead | kGenericWrite);
    if (plan->truncate) {
        plan->sharingAccess |= kGenericWrite;
    }
    return kErrorSuccess;
}

}  // namespace sim::fs
