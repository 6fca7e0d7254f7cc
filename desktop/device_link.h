#pragma once
// TalvikDesktop's one link to the cradled handheld: its connection status, the handles of the
// copy in progress and of the last program started, and the buffers every remote operation
// shares. The dialog owns it, creates it with itself and frees it with itself; the operations
// (connectDevice, copyFileToDevice, startDeviceProgram and the device registry calls) act on it.
//
// Its buffers are made once with the link: the one 256 KiB block buffer every copy moves its
// bytes through, and a string buffer that grows only when a longer registry string turns up
// than any before, so a copy or a read allocates nothing in steady state.
//
// All operations run on one worker thread at a time; the link holds no lock.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "desktop/link_result.h"
#include "desktop/progress_target.h"
#include "platform/files.h"
#include "platform/kernel.h"
#include "platform/rapi.h"
#include "platform/system.h"

namespace desktop {

// Files move in blocks of this many bytes.
inline constexpr std::uint32_t kBlockSize = 262144;

class DeviceLink {
public:
    // The services are the program's own; they and `progressBar` outlive the link.
    DeviceLink(platform::Kernel& kernel, platform::Files& files, platform::Rapi& rapi,
               ProgressTarget& progressBar);
    // The program's own services.
    DeviceLink(platform::System& system, ProgressTarget& progressBar)
        : DeviceLink(system.kernel(), system.files(), system.rapi(), progressBar) {}
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    platform::Kernel& kernel() { return kernel_; }
    platform::Files& files() { return files_; }
    platform::Rapi& rapi() { return rapi_; }
    ProgressTarget& progressBar() { return progressBar_; }

    LinkResult status() const { return status_; }
    void setStatus(LinkResult status) { status_ = status; }

    // The PC file and the device file of the copy in progress; invalid outside a copy.
    platform::Handle localFile = platform::kInvalidHandle;
    platform::Handle deviceFile = platform::kInvalidHandle;
    // Filled by the last program start. The handheld's handles in it are never closed.
    platform::rapi::ProcessInformation processInformation{};
    // Bytes of the current file not yet written.
    std::uint32_t remainingBytes = 0;

    // The block buffer: kBlockSize bytes, made with the link.
    std::uint8_t* blockBuffer() { return blockBuffer_.get(); }

    // A buffer of at least `bytes` bytes for a registry string, or null when it cannot be had.
    // Kept for the next read; replaced only by a larger one.
    char16_t* stringBuffer(std::uint32_t bytes);

private:
    platform::Kernel& kernel_;
    platform::Files& files_;
    platform::Rapi& rapi_;
    ProgressTarget& progressBar_;
    LinkResult status_ = LinkResult::NotConnected;
    std::unique_ptr<std::uint8_t[]> blockBuffer_;
    std::unique_ptr<char16_t[]> stringBuffer_;
    std::size_t stringCapacity_ = 0;  // wide characters
};

}  // namespace desktop
