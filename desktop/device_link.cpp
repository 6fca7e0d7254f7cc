#include "desktop/device_link.h"

#include <new>

namespace desktop {

namespace {

// Enough for every string the desktop reads (the card folder, the firmware version) at once.
constexpr std::size_t kInitialStringCapacity = 130;

}  // namespace

DeviceLink::DeviceLink(platform::Kernel& kernel, platform::Files& files, platform::Rapi& rapi,
                       ProgressTarget& progressBar)
    : kernel_(kernel),
      files_(files),
      rapi_(rapi),
      progressBar_(progressBar),
      blockBuffer_(std::make_unique<std::uint8_t[]>(kBlockSize)),
      stringBuffer_(std::make_unique<char16_t[]>(kInitialStringCapacity)),
      stringCapacity_(kInitialStringCapacity) {}

char16_t* DeviceLink::stringBuffer(std::uint32_t bytes) {
    const std::size_t needed = (static_cast<std::size_t>(bytes) + 1) / 2;
    if (needed > stringCapacity_) {
        // A device can report any size: failing to get the memory fails the read, it does not
        // end the program.
        std::unique_ptr<char16_t[]> larger(new (std::nothrow) char16_t[needed]);
        if (larger == nullptr) {
            return nullptr;
        }
        stringBuffer_ = std::move(larger);
        stringCapacity_ = needed;
    }
    return stringBuffer_.get();
}

}  // namespace desktop
