#pragma once
// What an open does with what it finds at its path, decided alike for every file system.
//
//   disposition        file missing            file there
//   kCreateNew         create                  kErrorFileExists
//   kCreateAlways      create                  empty it (existed)
//   kOpenExisting      kErrorFileNotFound      open it (existed)
//   kOpenAlways        create                  open it (existed)
//   kTruncateExisting  kErrorFileNotFound      empty it (existed); needs write access
//
// A folder at the path is kErrorAccessDenied whatever the disposition. A read-only file refuses
// write access and being emptied with kErrorAccessDenied.
#include <cstdint>

namespace sim::fs {

enum class EntryKind { kMissing, kFile, kFolder };

struct OpenPlan {
    bool create = false;    // make a new, empty file under the name given
    bool truncate = false;  // empty the file that is there
    bool existed = false;
    // The access the open holds against the share modes of other opens. Emptying a file changes
    // it, so an open that truncates counts as writing even when it asked only to read.
    std::uint32_t sharingAccess = 0;
};

// kErrorInvalidParameter for a disposition outside kCreateNew ... kTruncateExisting.
std::uint32_t checkDisposition(std::uint32_t disposition);

// Decides an open of `access` with `disposition` against what is at the path (`readOnly` for a
// file whose read-only attribute is set). Returns the error the open fails with, or
// kErrorSuccess with `*plan` filled in.
std::uint32_t planOpen(std::uint32_t access, std::uint32_t disposition, EntryKind found,
                       bool readOnly, OpenPlan* plan);

}  // namespace sim::fs
