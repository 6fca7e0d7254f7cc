#pragma once
// Serial ports on the desktop's comm API, or over RFC 2217 for a port the machine's registry
// maps to a com port server (bridged_serial_port.h): the port ("COM3:") is opened by the file
// service,
// and each call here is the desktop's, with the line settings, time-outs and queue state
// translated between the platform's records and the desktop's. Time-outs, the event mask,
// modem status bits, escape functions (kSetRts ... kClrDtr) and purge flags have the same
// numbers on both.
#include "platform/serial.h"

namespace win32 {

class SerialService final : public platform::Serial {
public:
    bool getCommState(platform::Handle port, platform::Dcb* dcb) override;
    bool setCommState(platform::Handle port, const platform::Dcb& dcb) override;
    bool getCommTimeouts(platform::Handle port, platform::CommTimeouts* timeouts) override;
    bool setCommTimeouts(platform::Handle port, const platform::CommTimeouts& timeouts) override;
    bool setCommMask(platform::Handle port, std::uint32_t mask) override;
    bool getCommMask(platform::Handle port, std::uint32_t* mask) override;
    bool getCommModemStatus(platform::Handle port, std::uint32_t* status) override;
    bool escapeCommFunction(platform::Handle port, std::uint32_t function) override;
    bool setupComm(platform::Handle port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    bool clearCommError(platform::Handle port, std::uint32_t* errors,
                        platform::ComStat* status) override;
    bool purgeComm(platform::Handle port, std::uint32_t flags) override;
};

}  // namespace win32
