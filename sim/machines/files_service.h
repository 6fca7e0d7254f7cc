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

namespace sim::machines {

class Machine;

class FileObject final : public kernel::KernelObject {
public:
    explicit FileObject(std::unique_ptr<fs::OpenFile> file) : file_(std::move(file)) {}
    const char* kind() const override { return "file"; }
    fs::OpenFile& file() { return *file_; }

private:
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
    bool createDirectory(const char16_t* path) override;
    std::uint32_t getFileAttributes(const char16_t* path) override;
    bool getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) override;

private:
    kernel::SimThread& enter(const char* call, std::uint64_t argument);
    FileObject* findFile(kernel::SimThread& self, platform::Handle handle);

    Machine& machine_;
    kernel::KernelProcess& process_;
};

}  // namespace sim::machines
