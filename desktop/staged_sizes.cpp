#include "desktop/staged_sizes.h"

#include "desktop/staging_files.h"
#include "desktop/staging_path.h"

namespace desktop {

namespace {

const StagingFile* const kCountedFiles[] = {&kOsImageFile, &kInstructionFile};

}  // namespace

bool sumStagedSizes(platform::System& system, const char16_t* programFolder,
                    std::uint64_t* stagedBytes) {
    *stagedBytes = 0;
    std::uint64_t sum = 0;
    platform::Files& files = system.files();
    for (const StagingFile* file : kCountedFiles) {
        PathBuffer path;
        if (!buildPcPath(path, programFolder, *file)) {
            return false;
        }
        // Opened as an existing file: creating a missing one would count and later stage an
        // empty update.
        const platform::Handle handle =
            files.createFile(path, platform::kGenericRead, platform::kFileShareRead,
                             platform::kOpenExisting, platform::kFileAttributeNormal);
        if (!handle.valid()) {
            return false;
        }
        std::uint32_t high = 0;
        const std::uint32_t low = files.getFileSize(handle, &high);
        const std::uint32_t error = system.kernel().getLastError();
        system.kernel().closeHandle(handle);
        if (low == platform::kInvalidFileSize && error != platform::kErrorSuccess) {
            return false;
        }
        const std::uint64_t size = static_cast<std::uint64_t>(high) << 32 | low;
        // An empty OS image is no update: the device would be told to flash nothing.
        if (size == 0 && file == &kOsImageFile) {
            return false;
        }
        sum += size;
    }
    *stagedBytes = sum;
    return true;
}

}  // namespace desktop
