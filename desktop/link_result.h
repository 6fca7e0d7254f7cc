#pragma once
// The result of every remote operation TalvikDesktop runs on the handheld, and the link's own
// connection status. The numbers are fixed: 3 and 8 to 13 are not used.
#include <cstdint>

namespace desktop {

enum class LinkResult : std::uint32_t {
    Connected = 0,
    NotConnected = 1,
    ConnectFailed = 2,
    CopyDone = 4,
    CopyFailed = 5,
    ProcessStarted = 6,
    ProcessFailed = 7,
    RegistryFailed = 14,
    RegistryDone = 15,
};

}  // namespace desktop
