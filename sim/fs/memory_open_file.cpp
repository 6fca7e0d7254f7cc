/*
 * Carries out reads, writes and seeks for one open file directly on its node's content. Each of
 * the three asks the volume's fault injector first, so an arranged error comes back before access
 * or arguments are checked and before the position moves. Reads and writes start at position_ and
 * advance it by what they transferred, and seek hands the same field to moveFilePointer. Reads
 * copy straight from the node, while writes go through the volume so that its count of bytes held
 * stays right.
 */
#include "sim/fs/memory_open_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/file_pointer.h"

namespace sim::fs {

MemoryOpenFile::MemoryOpenFile(std::shared_ptr<MemoryVolume> volume, MemoryNode* file,
                               std::uint32_t access, SharingTable::Lease lease)
    : volume_(std::move(volume)), file_(file), access_(access), lease_(std::move(lease)) {}

std::uint32_t MemoryOpenFile::read(void* buffer, std::uint32_t count, std::uint32_t* done) {
    if (done != nullptr) {
        *done = 0;
    }
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kRead);
        error != platform::kErrorSuccess) {
        return error;
    }
    if ((access_ & platform::kGenericRead) == 0) {
        return platform::kErrorAccessDenied;
    }
    if (buffer == nullptr && count != 0) {
        return platform::kErrorInvalidParameter;
    }
    const std::uint64_t size = file_->content.size();
    // The unsigned subtraction is guarded for a position past the end. With 10 bytes held,
    // position 8 and count 5 give 2 bytes; position 12 gives 0, which is a success with nothing
    // read.
    const std::uint64_t available = position_ < size ? size - position_ : 0;
    const auto taken = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, available));
    // A null buffer may arrive here with a count of 0, and memcpy needs valid pointers even for no
    // bytes.
    if (taken != 0) {
        std::memcpy(buffer, file_->content.data() + position_, taken);
    }
    position_ += taken;
    if (done != nullptr) {
        *done = taken;
    }
    return platform::kErrorSuccess;
}

std::uint32_t MemoryOpenFile::write(const void* buffer, std::uint32_t count, std::uint32_t* done) {
    if (done != nullptr) {
        *done = 0;
    }
    FaultInjector& faults = volume_->faults();
    if (const std::uint32_t error = faults.enter(FsOperation::kWrite);
        error != platform::kErrorSuccess) {
        return error;
    }
    if ((access_ & platform::kGenericWrite) == 0) {
        return platform::kErrorAccessDenied;
    }
    if (buffer == nullptr && count != 0) {
        return platform::kErrorInvalidParameter;
    }
    bool cutByPower = false;
    // The injector's figure, not count, is what gets stored and reported. When cutByPower is set
    // the call returns kErrorNotReady, yet the allowed bytes stay stored, the position has moved
    // and done tells how many.
    const std::uint32_t allowed = faults.allowWrite(count, &cutByPower);
    const std::uint64_t size = file_->content.size();
    if (allowed != 0) {
        const std::uint64_t end = position_ + allowed;
        // Only bytes past the current end count as growth. With size 100, position 90 and 30 bytes
        // allowed, end is 120 and growth is 20; starting past the end counts the gap too.
        if (end > MemoryVolume::kMaxFileSize || !volume_->fits(end > size ? end - size : 0)) {
            return platform::kErrorDiskFull;  // nothing stored, as a full device does
        }
        // A null buffer comes only with a count of 0, and nothing is allowed beyond the count.
        volume_->write(*file_, position_, buffer, allowed);
        position_ = end;
    }
    faults.recordWritten(allowed);
    if (done != nullptr) {
        *done = allowed;
    }
    return cutByPower ? platform::kErrorNotReady : platform::kErrorSuccess;
}

std::uint32_t MemoryOpenFile::seek(std::int64_t distance, std::uint32_t method,
                                   std::uint64_t* newPosition) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kSeek);
        error != platform::kErrorSuccess) {
        return error;
    }
    return moveFilePointer(&position_, file_->content.size(), distance, method, newPosition);
}

std::uint64_t MemoryOpenFile::size() const {
    return file_->content.size();
}

}  // namespace sim::fs
