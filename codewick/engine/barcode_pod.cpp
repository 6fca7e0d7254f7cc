/*
 * Brings a barcode pod up and down. Opening reads the pod's kind over I2C, opens and configures
 * the serial port, drops RTS and runs the power-on line sequence, and only then sets podReady_. A
 * step that fails shows its message and ends the attempt with false. Powering down goes by
 * podReady_ and the port handle, so it also serves after an open that stopped halfway.
 */
#include "codewick/engine/barcode_pod.h"

#include "codewick/engine/link_timing.h"
#include "codewick/engine/pod_line_sequence.h"
#include "codewick/engine/pod_wiring.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/serial.h"

namespace codewick::engine {
namespace {

constexpr char16_t kPortName[] = u"COM3:";
constexpr std::uint32_t kOpenBaudRate = 9600;

constexpr char16_t kNoPod[] = u"No barcode pod found";
constexpr char16_t kPortOpenFailed[] = u"ERROR: could not open COM port to barcode pod";
constexpr char16_t kPortConfigFailed[] = u"ERROR configuring COM Port.";

constexpr char16_t kShieldedFound[] = u"Shielded barcode pod found\r\n";
constexpr char16_t kNonShieldedFound[] = u"Non-shielded barcode pod found\r\n";
constexpr char16_t kOtherFound[] = u"Barcode pod found\r\n";

const char16_t* foundText(std::uint8_t kind) {
    switch (kind) {
        case kShieldedPod:
            return kShieldedFound;
        case kNonShieldedPod:
            return kNonShieldedFound;
        // The kind has already passed the mask check in readPodKind, so this is a pod of another
        // variant, not a missing one.
        default:
            return kOtherFound;
    }
}

// 8 data bits, no parity, one stop bit, no flow control of either kind, DTR on and RTS
// enabled (the link raises and drops it itself from then on). Every other field stays as the
// port reported it.
void applyLineSettings(platform::Dcb& dcb) {
    dcb.baudRate = kOpenBaudRate;
    dcb.byteSize = 8;
    dcb.parityMode = platform::kNoParity;
    dcb.stopBits = platform::kOneStopBit;
    dcb.outxCtsFlow = false;
    dcb.outxDsrFlow = false;
    dcb.outX = false;
    dcb.inX = false;
    dcb.dtrControl = platform::kDtrControlEnable;
    dcb.rtsControl = platform::kRtsControlEnable;
}

}  // namespace

bool BarcodePod::OpenBarcodePod() {
    std::uint8_t kind = 0;
    // Asked before the port is touched, so with no pod there is no handle to close.
    if (!readPodKind(&kind)) {
        ui_.showMessage(kNoPod);
        return false;
    }
    platform::debugPrintf(system_.debug(), foundText(kind));
    // Read and write, not shared, the device only if it exists.
    link_.setPortHandle(system_.files().createFile(kPortName,
                                                   platform::kGenericRead | platform::kGenericWrite,
                                                   0, platform::kOpenExisting, 0));
    if (!link_.portHandle().valid()) {
        ui_.hidePowerOnBox();
        ui_.showMessage(kPortOpenFailed);
        return false;
    }
    // The port stays open on failure; powering down closes it.
    if (!configurePort()) {
        ui_.hidePowerOnBox();
        ui_.showMessage(kPortConfigFailed);
        return false;
    }
    // applyLineSettings has just enabled RTS, so it is dropped and given time before the line
    // sequence starts.
    link_.DropRts();
    system_.kernel().sleep(kAfterFirstRtsDropMs);
    runPodLineSequence(system_.qxapi(), podPowerOnSequence());
    podReady_ = true;
    return true;
}

void BarcodePod::PowerDownBarcodePod() {
    platform::Kernel& kernel = system_.kernel();
    if (podReady_) {
        runPodLineSequence(system_.qxapi(), podPowerDownSequence());
        kernel.sleep(kPowerDownSettleMs);
    }
    // Tested apart from podReady_, because a failed configurePort leaves the port open without
    // setting it. Storing the invalid handle keeps a second call from closing the same handle
    // again.
    if (link_.portHandle().valid()) {
        kernel.closeHandle(link_.portHandle());
        link_.setPortHandle(platform::kInvalidHandle);
    }
    engineLock_.deleteIfCreated(kernel);
}

bool BarcodePod::readPodKind(std::uint8_t* kind) {
    // Address and register go in, and the third byte is where the pod's answer is read back.
    std::uint8_t buffer[kPodI2CLength] = {kPodI2CAddress, kPodIdRegister, 0};
    if (system_.qxapi().QXGetI2CRegister(buffer, kPodI2CLength) != 0) {
        return false;
    }
    *kind = buffer[2];
    // Only the bits under kPodKindMask decide whether this is a pod; the caller gets the full
    // byte, which foundText needs to tell the variants apart.
    return (*kind & kPodKindMask) == kPodKind;
}

bool BarcodePod::configurePort() {
    platform::Serial& serial = system_.serial();
    const platform::Handle port = link_.portHandle();
    // Stops at the first call that fails, and timeouts already set are not put back.
    if (!serial.setCommTimeouts(port, kStandingTimeouts)) {
        return false;
    }
    platform::Dcb dcb;
    if (!serial.getCommState(port, &dcb)) {
        return false;
    }
    applyLineSettings(dcb);
    return serial.setCommState(port, dcb);
}

}  // namespace codewick::engine
