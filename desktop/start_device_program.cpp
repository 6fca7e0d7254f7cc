/*
 * Asks the connected device over RAPI to run an image, passing its path without a command line;
 * each start writes into the link's one processInformation.
 */
#include "desktop/start_device_program.h"

namespace desktop {

LinkResult startDeviceProgram(DeviceLink& link, const char16_t* devicePath) {
    if (link.status() != LinkResult::Connected) {
        return link.status();
    }
    const bool started =
        link.rapi().CeCreateProcess(devicePath, nullptr, nullptr, nullptr, false, 0, nullptr,
                                    nullptr, nullptr, &link.processInformation);
    return started ? LinkResult::ProcessStarted : LinkResult::ProcessFailed;
}

}  // namespace desktop
