/*
 * Copies whole files between strings and a simulated machine's file system, looping because one
 * call may move fewer bytes than asked. Both functions return a platform error code, and the first
 * failure of an open, read or write ends the call with its code.
 */
#include "simulator/scenario/machine_files.h"

#include <algorithm>
#include <memory>

#include "platform/files.h"
#include "platform/results.h"

namespace simulator {

std::uint32_t readMachineFile(sim::fs::FileSystem& files, std::u16string_view path,
                              std::string* bytes) {
    std::unique_ptr<sim::fs::OpenFile> file;
    const std::uint32_t opened = files.open(path, platform::kGenericRead, platform::kFileShareRead,
                                            platform::kOpenExisting, &file, nullptr);
    if (opened != platform::kErrorSuccess) {
        return opened;
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        std::uint32_t done = 0;
        const std::uint32_t read = file->read(buffer, sizeof buffer, &done);
        if (read != platform::kErrorSuccess) {
            // An error part way leaves *bytes as the caller had it, because the data is collected
            // in a local string and handed over only at the end.
            return read;
        }
        // A successful read of 0 bytes marks the end of the file.
        if (done == 0) {
            break;
        }
        out.append(buffer, done);
    }
    *bytes = std::move(out);
    return platform::kErrorSuccess;
}

std::uint32_t writeMachineFile(sim::fs::FileSystem& files, std::u16string_view path,
                               std::string_view bytes) {
    // Every folder on the way, from the root down; one that already exists is fine.
    for (std::size_t slash = path.find_first_of(u"\\/", 1); slash != std::u16string_view::npos;
         slash = path.find_first_of(u"\\/", slash + 1)) {
        // The search starts at index 1, so a leading slash makes no empty name: \a\b\c.txt creates
        // \a and then \a\b. The result is ignored; if a folder is really missing, the open below
        // reports it.
        files.createDirectory(path.substr(0, slash));
    }
    std::unique_ptr<sim::fs::OpenFile> file;
    const std::uint32_t opened =
        files.open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file, nullptr);
    if (opened != platform::kErrorSuccess) {
        return opened;
    }
    std::size_t written = 0;
    // Writes at most 1 MiB a call, which also keeps the length within 32 bits. Empty input skips
    // the loop and leaves the newly created file empty.
    while (written < bytes.size()) {
        std::uint32_t done = 0;
        const std::uint32_t result = file->write(
            bytes.data() + written,
            static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - written, 1u << 20)),
            &done);
        written += done;
        if (result != platform::kErrorSuccess) {
            return result;
        }
        // Success without progress would repeat forever, so it is reported as a full disk.
        if (done == 0) {
            return platform::kErrorDiskFull;
        }
    }
    return platform::kErrorSuccess;
}

}  // namespace simulator
