#include "desktop/append_instruction.h"

#include "desktop/staging_files.h"
#include "desktop/staging_path.h"

namespace desktop {

bool appendInstruction(platform::System& system, const char16_t* programFolder,
                       std::string_view line) {
    PathBuffer path;
    if (!buildPcPath(path, programFolder, kInstructionFile)) {
        return false;
    }
    platform::Files& files = system.files();
    const platform::Handle handle = files.createFile(
        path, platform::kGenericRead | platform::kGenericWrite, platform::kFileShareRead,
        platform::kOpenExisting, platform::kFileAttributeNormal);
    if (!handle.valid()) {
        return false;
    }
    // With the high half given, a low half of all ones is a real position unless an error
    // says otherwise.
    std::int32_t high = 0;
    const std::uint32_t low = files.setFilePointer(handle, 0, &high, platform::kFileEnd);
    const bool moved = low != platform::kInvalidFileSize ||
                       system.kernel().getLastError() == platform::kErrorSuccess;
    const auto size = static_cast<std::uint32_t>(line.size());
    std::uint32_t written = 0;
    // A line cut short would leave the device a wrong instruction: it counts as a failure.
    const bool wrote =
        moved && files.writeFile(handle, line.data(), size, &written) && written == size;
    system.kernel().closeHandle(handle);
    return moved && wrote;
}

}  // namespace desktop
