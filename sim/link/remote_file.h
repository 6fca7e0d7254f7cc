#pragma once
// A handheld file opened over the link, held in the link session's table of remote handles.
#include <memory>

#include "sim/fs/file_system.h"
#include "sim/kernel/kernel_object.h"

namespace sim::link {

class RemoteFile final : public kernel::KernelObject {
public:
    explicit RemoteFile(std::unique_ptr<fs::OpenFile> file) : file_(std::move(file)) {}
    const char* kind() const override { return "remote file"; }
    fs::OpenFile& file() { return *file_; }

private:
    std::unique_ptr<fs::OpenFile> file_;
};

}  // namespace sim::link
