/*
 * Presents an open file of the simulated file system as a kernel stream object, and declares the
 * file calls that one process makes on such objects. The calls name an open file by handle, while
 * FileObject holds the fs::OpenFile behind it and passes each read, write, seek and size query
 * straight on, so position and errors are the file's own. The service keeps references to both the
 * machine and the process.
 */
#pragma once
// The file calls of one process over its machine's file system. Open files are kernel objects
// in the process's handle table, closed with closeHandle like every other handle.
#include <cstdint>
#include <memory>

#include "platform/files.h"
#include "sim/fs/file_system.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/stream_object.h"

namespace sim::machines {

class Machine;

// An open file of the machine's file system.
class FileObject final : public kernel::StreamObject {
public:
    // Takes sole ownership of the file, which must not be null: reads, writes, seeks and size()
    // use it unchecked.
    explicit FileObject(std::unique_ptr<fs::OpenFile> file) : file_(std::move(file)) {}
    const char* kind() const override { return "file"; }

    // The calling thread goes unused, since the file answers at once and nothing here waits. The
    // error code and the count in `done` come back as the file gives them.
    std::uint32_t read(kernel::SimThread&, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override {
        return file_->read(buffer, count, done);
    }
    std::uint32_t write(kernel::SimThread&, const void* buffer, std::uint32_t count,
                        std::uint32_t* done) override {
        return file_->write(buffer, count, done);
    }
    std::uint32_t seek(std::int64_t distance, std::uint32_t method,
                       std::uint64_t* position) override {
        return file_->seek(distance, method, position);
    }
    // Tells callers holding only a StreamObject that size() below has an answer.
    bool hasSize() const override { return true; }
    std::uint64_t size() const override { return file_->size(); }

private:
    // Destroyed with the object, which lets go of the underlying open file.
    std::unique_ptr<fs::OpenFile> file_;
};

class FilesService final : public platform::Files {
public:
    FilesService(Machine& machine, kernel::KernelProcess& process)
        : machine_(machine), process_(process) {}

    platform::Handle createFile(const char16_t* path, std::uint32_t access,
                                std::uint32_t shareMode, std::uint32_t disposition,
                                std::uint32_t attributes) override;
    bool readFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                  std::uint32_t* read) override;
    bool writeFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                   std::uint32_t* written) override;
    std::uint32_t setFilePointer(platform::Handle file, std::int32_t distance,
                                 std::int32_t* distanceHigh, std::uint32_t method) override;
    std::uint32_t getFileSize(platform::Handle file, std::uint32_t* sizeHigh) override;
    bool deleteFile(const char16_t* path) override;
    bool deleteAndRenameFile(const char16_t* destination, const char16_t* source) override;
    bool createDirectory(const char16_t* path) override;
    std::uint32_t getFileAttributes(const char16_t* path) override;
    bool getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) override;

private:
    kernel::CallScope enter(const char* call, std::uint64_t argument);
    // The result is the base type, so code using it can't assume a FileObject and should ask
    // hasSize() before size().
    kernel::StreamObject* findStream(kernel::SimThread& self, platform::Handle handle);

    // Both are plain references, so the machine and the process must outlive the service.
    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
