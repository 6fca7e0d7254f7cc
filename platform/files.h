#pragma once
// The file service. Paths are the platform's: backslashes, rooted at "\", names compared without
// regard to case. Open files are kernel handles, closed with Kernel::closeHandle. Failing calls
// leave their reason as the thread's last error.
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform {

// Access.
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kGenericWrite = 0x40000000u;

// Sharing: what other opens of the same file may do while this one is open.
inline constexpr std::uint32_t kFileShareRead = 0x1;
inline constexpr std::uint32_t kFileShareWrite = 0x2;

// Disposition.
inline constexpr std::uint32_t kCreateNew = 1;
inline constexpr std::uint32_t kCreateAlways = 2;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kOpenAlways = 4;
inline constexpr std::uint32_t kTruncateExisting = 5;

// Attributes.
inline constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;
inline constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;

// Where setFilePointer counts from.
inline constexpr std::uint32_t kFileBegin = 0;
inline constexpr std::uint32_t kFileCurrent = 1;
inline constexpr std::uint32_t kFileEnd = 2;

// The failure value of setFilePointer and getFileSize (a real value when the last error is 0).
inline constexpr std::uint32_t kInvalidFileSize = 0xFFFFFFFFu;

class Files {
public:
    virtual ~Files() = default;

    // Opening an existing file with kCreateAlways or kOpenAlways succeeds and leaves the last
    // error kErrorAlreadyExists.
    virtual Handle createFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                              std::uint32_t disposition, std::uint32_t attributes) = 0;
    virtual bool readFile(Handle file, void* buffer, std::uint32_t toRead,
                          std::uint32_t* read) = 0;
    virtual bool writeFile(Handle file, const void* buffer, std::uint32_t toWrite,
                           std::uint32_t* written) = 0;
    // Moves the file pointer; the 64-bit distance is `distance` with `*distanceHigh` as its high
    // half when given. Returns the low half of the new position (the high half in
    // `*distanceHigh`), or kInvalidFileSize with a last error on failure.
    virtual std::uint32_t setFilePointer(Handle file, std::int32_t distance,
                                         std::int32_t* distanceHigh, std::uint32_t method) = 0;
    // Returns the low half of the size and stores the high half in `*sizeHigh` when given.
    virtual std::uint32_t getFileSize(Handle file, std::uint32_t* sizeHigh) = 0;
    virtual bool deleteFile(const char16_t* path) = 0;
    // Deletes `destination` and renames `source` to it, in one step: whoever opens `destination`
    // finds the old file or the new one, whole, even when the power goes during the call. So a
    // file is rewritten safely by writing a new file in the same folder and then calling this. A
    // missing destination is no error (the source is only renamed). Fails, changing nothing, when
    // the source is missing, a folder or open, or the destination is a folder, read-only or open.
    virtual bool deleteAndRenameFile(const char16_t* destination, const char16_t* source) = 0;
    virtual bool createDirectory(const char16_t* path) = 0;
    virtual std::uint32_t getFileAttributes(const char16_t* path) = 0;

    // The machine's program-files folder, without a trailing backslash, as a terminated string
    // in `buffer` of `capacity` characters. False when the platform cannot report it or it does
    // not fit.
    virtual bool getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) = 0;
};

}  // namespace platform
