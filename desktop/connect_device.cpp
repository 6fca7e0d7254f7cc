#include "desktop/connect_device.h"

namespace desktop {

LinkResult connectDevice(DeviceLink& link) {
    platform::Rapi& rapi = link.rapi();
    platform::rapi::RapiInit init;
    init.size = platform::rapi::kRapiInitSize;
    std::int32_t started = rapi.CeRapiInitEx(&init);
    if (started == platform::rapi::kAlreadyInitialized) {
        // A repeated query. The earlier connection may have died since (the handheld taken out
        // of the cradle and put back); taken as up, it would fail the first copy. It is ended
        // and made again, so the query goes on over a live link.
        rapi.CeRapiUninit();
        init = {};
        init.size = platform::rapi::kRapiInitSize;
        started = rapi.CeRapiInitEx(&init);
    }
    if (platform::rapi::failed(started)) {
        // No attempt could be started (no link library, a refused call): not a connection.
        link.setStatus(LinkResult::ConnectFailed);
        return link.status();
    }
    platform::Kernel& kernel = link.kernel();
    const std::uint32_t waited = kernel.waitForSingleObject(init.initEvent, kConnectTimeoutMs);
    bool connected = false;
    if (waited == platform::kWaitObject0) {
        connected = platform::rapi::succeeded(init.initResult);
    } else if (waited == platform::kWaitFailed) {
        // A wait that failed without a reason is taken as a connection that did not need one.
        connected = kernel.getLastError() == platform::kErrorSuccess;
    }
    if (!connected) {
        rapi.CeRapiUninit();
    }
    link.setStatus(connected ? LinkResult::Connected : LinkResult::ConnectFailed);
    return link.status();
}

}  // namespace desktop
