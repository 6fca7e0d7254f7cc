/*
 * Carries out a program's file calls against its machine. Each call enters the scheduler first,
 * holds that scope until it returns, and leaves the reason for a failure in the calling thread's
 * last error. Opening puts a device stream or a file object into the process's handle table; the
 * handle calls find it there again as a StreamObject, so reading, writing and seeking take one
 * path for both. Calls that take a path to delete, rename, create a folder or read attributes go
 * straight to the mounted file systems.
 */
#include "sim/machines/files_service.h"

#include <algorithm>

#include "sim/machines/machine.h"

namespace sim::machines {

// Callers must keep the returned scope in a local for the whole call; its thread is the one whose
// last error they set.
kernel::CallScope FilesService::enter(const char* call, std::uint64_t argument) {
    return machine_.scheduler().enterCall(call, argument);
}

// Null means the handle finds nothing or finds an object that is not a stream, and the last error
// is then already set, so callers just return their failure value. Success leaves the last error
// alone.
kernel::StreamObject* FilesService::findStream(kernel::SimThread& self, platform::Handle handle) {
    auto* file = dynamic_cast<kernel::StreamObject*>(process_.handles().find(handle));
    if (file == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
    }
    return file;
}

platform::Handle FilesService::createFile(const char16_t* path, std::uint32_t access,
                                          std::uint32_t shareMode, std::uint32_t disposition,
                                          std::uint32_t /*attributes*/) {
    const kernel::CallScope scope = enter("createFile", disposition);
    kernel::SimThread& self = scope.thread();
    // The range test accepts everything between the two constants, so it relies on the
    // dispositions being consecutive numbers.
    if (path == nullptr || disposition < platform::kCreateNew ||
        disposition > platform::kTruncateExisting) {
        self.lastError = platform::kErrorInvalidParameter;
        return platform::kInvalidHandle;
    }
    // Devices are tried before the file systems, so a device's name hides a file of the same path.
    // The disposition is checked above but plays no part in opening a device.
    if (kernel::StreamDevice* device = machine_.findDevice(path)) {
        std::shared_ptr<kernel::StreamObject> stream;
        const std::uint32_t error = device->open(access, shareMode, &stream);
        platform::Handle handle = error == platform::kErrorSuccess
                                      ? process_.handles().insert(std::move(stream))
                                      : platform::kInvalidHandle;
        // The device may open and the handle table still refuse the stream; only that case becomes
        // kErrorNotEnoughMemory. Otherwise the device's own result is kept, success included.
        self.lastError = error == platform::kErrorSuccess && !handle.valid()
                             ? platform::kErrorNotEnoughMemory
                             : error;
        return handle.valid() ? handle : platform::kInvalidHandle;
    }
    std::unique_ptr<fs::OpenFile> file;
    bool existed = false;
    const std::uint32_t error =
        machine_.mountedFiles().open(path, access, shareMode, disposition, &file, &existed);
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return platform::kInvalidHandle;
    }
    platform::Handle handle =
        process_.handles().insert(std::make_shared<FileObject>(std::move(file)));
    if (!handle.valid()) {
        self.lastError = platform::kErrorNotEnoughMemory;
        return platform::kInvalidHandle;
    }
    // A successful open can still leave an error code, which tells the program whether the file
    // was there before. kOpenAlways on an existing file returns a valid handle with
    // kErrorAlreadyExists, on a new one with kErrorSuccess; kOpenExisting leaves kErrorSuccess.
    const bool reportsExisting =
        existed && (disposition == platform::kCreateAlways || disposition == platform::kOpenAlways);
    self.lastError = reportsExisting ? platform::kErrorAlreadyExists : platform::kErrorSuccess;
    return handle;
}

bool FilesService::readFile(platform::Handle handle, void* buffer, std::uint32_t toRead,
                            std::uint32_t* read) {
    const kernel::CallScope scope = enter("readFile", toRead);
    kernel::SimThread& self = scope.thread();
    // Cleared before any check, so a bad handle or buffer reports 0 bytes, not whatever the
    // caller's variable held.
    if (read != nullptr) {
        *read = 0;
    }
    kernel::StreamObject* file = findStream(self, handle);
    if (file == nullptr) {
        return false;
    }
    if (buffer == nullptr && toRead > 0) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    std::uint32_t done = 0;
    const std::uint32_t error = file->read(self, buffer, toRead, &done);
    // The count is handed over before the error is looked at, so bytes read ahead of a failure are
    // still reported. On success this function does not touch the last error, unlike the seek and
    // size calls.
    if (read != nullptr) {
        *read = done;
    }
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return false;
    }
    return true;
}

bool FilesService::writeFile(platform::Handle handle, const void* buffer, std::uint32_t toWrite,
                             std::uint32_t* written) {
    const kernel::CallScope scope = enter("writeFile", toWrite);
    kernel::SimThread& self = scope.thread();
    if (written != nullptr) {
        *written = 0;
    }
    kernel::StreamObject* file = findStream(self, handle);
    if (file == nullptr) {
        return false;
    }
    // A null buffer is refused only when there are bytes to write; a write of 0 bytes still
    // reaches the stream, which decides its result.
    if (buffer == nullptr && toWrite > 0) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    std::uint32_t done = 0;
    const std::uint32_t error = file->write(self, buffer, toWrite, &done);
    if (written != nullptr) {
        *written = done;
    }
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return false;
    }
    return true;
}

std::uint32_t FilesService::setFilePointer(platform::Handle handle, std::int32_t distance,
                                           std::int32_t* distanceHigh, std::uint32_t method) {
    const kernel::CallScope scope = enter("setFilePointer", static_cast<std::uint32_t>(distance));
    kernel::SimThread& self = scope.thread();
    kernel::StreamObject* file = findStream(self, handle);
    if (file == nullptr) {
        return platform::kInvalidFileSize;
    }
    // The methods are unsigned and kFileEnd is the highest, so one comparison covers the range.
    if (method > platform::kFileEnd) {
        self.lastError = platform::kErrorInvalidParameter;
        return platform::kInvalidFileSize;
    }
    // With a high half, the low half must be widened as unsigned, or its sign would overwrite the
    // high bits: high 1 with distance -1 is 0x1FFFFFFFF, a move of 8589934591 forward. Without
    // one, the distance keeps its sign and -1 moves back one byte.
    const std::int64_t move =
        distanceHigh != nullptr
            ? static_cast<std::int64_t>(
                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                  static_cast<std::uint32_t>(distance))
            : static_cast<std::int64_t>(distance);
    std::uint64_t position = 0;
    const std::uint32_t error = file->seek(move, method, &position);
    if (error != platform::kErrorSuccess) {
        self.lastError = error;
        return platform::kInvalidFileSize;
    }
    // The new position goes back in the same two halves: 0x100000005 gives high 1 and returns 5.
    if (distanceHigh != nullptr) {
        *distanceHigh = static_cast<std::int32_t>(position >> 32);
    } else if (position > 0xFFFFFFFEu) {
        // Without a high half the position must fit the low one (and not look like failure).
        self.lastError = platform::kErrorInvalidParameter;
        return platform::kInvalidFileSize;
    }
    // Success must be written here: with a high half, a valid low half may equal kInvalidFileSize,
    // and only the last error then tells it from a failure.
    self.lastError = platform::kErrorSuccess;
    return static_cast<std::uint32_t>(position);
}

std::uint32_t FilesService::getFileSize(platform::Handle handle, std::uint32_t* sizeHigh) {
    const kernel::CallScope scope = enter("getFileSize", handle.value);
    kernel::SimThread& self = scope.thread();
    kernel::StreamObject* file = findStream(self, handle);
    if (file == nullptr) {
        return platform::kInvalidFileSize;
    }
    if (!file->hasSize()) {
        self.lastError = platform::kErrorInvalidFunction;
        return platform::kInvalidFileSize;
    }
    const std::uint64_t size = file->size();
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<std::uint32_t>(size >> 32);
    }
    // As with seeking, a real size can have a low half equal to kInvalidFileSize, so the last
    // error has to say that the call worked.
    self.lastError = platform::kErrorSuccess;
    return static_cast<std::uint32_t>(size);
}

bool FilesService::deleteFile(const char16_t* path) {
    const kernel::CallScope scope = enter("deleteFile", 0);
    kernel::SimThread& self = scope.thread();
    if (path == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    const std::uint32_t error = machine_.mountedFiles().remove(path);
    self.lastError = error;
    return error == platform::kErrorSuccess;
}

bool FilesService::deleteAndRenameFile(const char16_t* destination, const char16_t* source) {
    const kernel::CallScope scope = enter("deleteAndRenameFile", 0);
    kernel::SimThread& self = scope.thread();
    if (destination == nullptr || source == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    // The arguments change places: the program names the destination first, the file system takes
    // the source first. Swapping them would replace the wrong file.
    const std::uint32_t error = machine_.mountedFiles().replace(source, destination);
    self.lastError = error;
    return error == platform::kErrorSuccess;
}

bool FilesService::createDirectory(const char16_t* path) {
    const kernel::CallScope scope = enter("createDirectory", 0);
    kernel::SimThread& self = scope.thread();
    if (path == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return false;
    }
    const std::uint32_t error = machine_.mountedFiles().createDirectory(path);
    self.lastError = error;
    return error == platform::kErrorSuccess;
}

std::uint32_t FilesService::getFileAttributes(const char16_t* path) {
    const kernel::CallScope scope = enter("getFileAttributes", 0);
    kernel::SimThread& self = scope.thread();
    if (path == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return platform::kInvalidFileAttributes;
    }
    // Preset to the failure value, so a lookup that fails without writing a result returns
    // kInvalidFileAttributes.
    std::uint32_t attributes = platform::kInvalidFileAttributes;
    self.lastError = machine_.mountedFiles().attributes(path, &attributes);
    return attributes;
}

bool FilesService::getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) {
    const kernel::CallScope scope = enter("getProgramFilesFolder", capacity);
    kernel::SimThread& self = scope.thread();
    const auto& folder = machine_.programFilesFolder();
    if (!folder) {
        self.lastError = platform::kErrorFileNotFound;
        return false;
    }
    // The capacity counts characters and must include the terminator: "\Program Files" has 14, so
    // 15 is the least that passes. A refused buffer is left unwritten.
    if (buffer == nullptr || folder->size() + 1 > capacity) {
        self.lastError = platform::kErrorInsufficientBuffer;
        return false;
    }
    std::copy(folder->begin(), folder->end(), buffer);
    buffer[folder->size()] = u'\0';
    return true;
}

}  // namespace sim::machines
