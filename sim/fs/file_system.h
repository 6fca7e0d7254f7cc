#pragma once
// A machine's file system as the kernel's file service uses it.
//
// Paths arrive as the program wrote them ("\Program Files\Codewick\LastUser.cfg"): backslashes or
// slashes, rooted at "\", names compared without regard to case. No path, however written, can
// reach outside the file system's root. Results are the platform's error codes
// (platform/results.h); nothing throws.
//
// Each open yields its own OpenFile, which keeps that open's file pointer, as a handle does. The
// file system enforces sharing between opens of the same file: an open is refused with
// kErrorSharingViolation when its access is not allowed by the share mode of an open that is
// still alive, or when its own share mode does not allow the access of one that is. An open with
// neither read nor write access stands outside sharing; one that empties an existing file
// (kCreateAlways, kTruncateExisting) counts as writing. A file stays in use until its last
// OpenFile is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim::fs {

class OpenFile {
public:
    virtual ~OpenFile() = default;

    // Reads up to `count` bytes at the file pointer and advances it; `*done` gets the bytes read
    // (0 at the end of the file, which is not an error).
    virtual std::uint32_t read(void* buffer, std::uint32_t count, std::uint32_t* done) = 0;
    // Writes at the file pointer, growing the file, and advances it; `*done` gets the bytes
    // written, which a fault may make fewer than `count`. A write that fails part-way (the medium
    // going away) still reports in `*done` the bytes it stored.
    virtual std::uint32_t write(const void* buffer, std::uint32_t count, std::uint32_t* done) = 0;
    // Moves the file pointer (method: platform kFileBegin, kFileCurrent, kFileEnd); a position
    // before the start is refused with kErrorInvalidParameter (kErrorNegativeSeek on the device).
    virtual std::uint32_t seek(std::int64_t distance, std::uint32_t method,
                               std::uint64_t* newPosition) = 0;
    virtual std::uint64_t size() const = 0;
};

struct DirectoryEntry {
    std::u16string name;  // as stored, without the folder
    bool directory = false;
    std::uint64_t size = 0;
    std::uint32_t attributes = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // access: kGenericRead | kGenericWrite; share: kFileShareRead | kFileShareWrite;
    // disposition: kCreateNew ... kTruncateExisting. On success `*existed` (when given) says
    // whether the file was there before (the platform then reports kErrorAlreadyExists for
    // kCreateAlways and kOpenAlways). A missing folder on the way is kErrorPathNotFound; a folder
    // at the path, or a read-only file opened to write or be emptied, is kErrorAccessDenied.
    virtual std::uint32_t open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
                               std::uint32_t disposition, std::unique_ptr<OpenFile>* file,
                               bool* existed) = 0;
    // Removes a file: kErrorFileNotFound when missing, kErrorSharingViolation while it is open,
    // kErrorAccessDenied for a folder or a read-only file.
    virtual std::uint32_t remove(std::u16string_view path) = 0;
    // Moves the file at `source` to `destination` in one step, replacing a file already there, so
    // that a reader of `destination` finds either the file that was there or the moved one, never
    // a mix or nothing. The moved file takes the destination name as given, as a created one does.
    // Refused, with nothing changed: a missing source (kErrorFileNotFound, kErrorPathNotFound for
    // a missing folder on the way), a folder or the root as source (kErrorAccessDenied), an open
    // source (kErrorSharingViolation), a missing destination folder (kErrorPathNotFound), a
    // destination that is a folder, the root or a read-only file (kErrorAccessDenied) or is open
    // (kErrorSharingViolation). Naming the source again as destination succeeds and changes
    // nothing.
    virtual std::uint32_t replace(std::u16string_view source, std::u16string_view destination) = 0;
    // kErrorAlreadyExists when anything is at the path already.
    virtual std::uint32_t createDirectory(std::u16string_view path) = 0;
    // Removes an empty folder: kErrorDirNotEmpty when it holds anything, kErrorFileNotFound when
    // missing, kErrorAccessDenied for a file or the root.
    virtual std::uint32_t removeDirectory(std::u16string_view path) = 0;
    // The attributes of what is at the path in `*attributes`; kInvalidFileAttributes there when
    // nothing is, with the reason returned.
    virtual std::uint32_t attributes(std::u16string_view path, std::uint32_t* attributes) = 0;
    // The folder's entries in name order, case ignored; kErrorPathNotFound when the folder is
    // missing or is a file.
    virtual std::uint32_t list(std::u16string_view folder,
                               std::vector<DirectoryEntry>* entries) = 0;
};

}  // namespace sim::fs
