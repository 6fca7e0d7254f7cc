#pragma once
// The handheld as the cradle link reaches it: its file system (as its own programs see it, the
// memory card mounted), its registry, starting a program from its image there, and the space
// of its stores.
#include <cstdint>
#include <memory>
#include <string_view>

#include "sim/fs/file_system.h"
#include "sim/kernel/kernel_object.h"
#include "sim/registry/registry_store.h"

namespace sim::link {

// A program started on the handheld: its process object (waitable, signalled when it ends) and
// the ids of the process and its first thread.
struct StartedProgram {
    std::shared_ptr<kernel::KernelObject> process;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
};

class LinkedDevice {
public:
    virtual ~LinkedDevice() = default;

    virtual fs::FileSystem& files() = 0;
    virtual registry::RegistryStore& registry() = 0;
    // Starts the program image at `path`; a platform error code (kErrorFileNotFound,
    // kErrorBadExeFormat, ...) when it does not start.
    virtual std::uint32_t startProgram(std::u16string_view path, std::u16string_view commandLine,
                                       StartedProgram* started) = 0;
    // The size and free bytes of the file system `folder` lies on (the card's for a folder on
    // it); kErrorPathNotFound when no folder is there.
    virtual std::uint32_t diskSpace(std::u16string_view folder, std::uint64_t* totalBytes,
                                    std::uint64_t* freeBytes) = 0;
    // The size and free bytes of the built-in store, which holds the root file system.
    virtual void storeSpace(std::uint64_t* totalBytes, std::uint64_t* freeBytes) = 0;
};

}  // namespace sim::link
