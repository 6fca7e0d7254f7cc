/*
 * Answers each serial call in one of two ways. The handle is first looked up among the bridged
 * ports; if it is found there, the bridged port takes the call, and otherwise the desktop's comm
 * API does, with records converted on the way in or out. The class keeps no state of its own, so
 * settings live with the port. Failure is reported as false.
 */
#include "win32/backend/serial_service.h"

#include <windows.h>

#include "win32/backend/bridged_serial_port.h"
#include "win32/backend/handles.h"

namespace win32 {

// Stops the build if the two records come to differ in size. It cannot notice a changed order of
// fields, which the copies further down rely on.
static_assert(sizeof(COMMTIMEOUTS) == sizeof(platform::CommTimeouts));

namespace {

void toPlatform(const DCB& from, platform::Dcb* to) {
    to->baudRate = from.BaudRate;
    to->binary = from.fBinary != 0;
    to->parity = from.fParity != 0;
    to->outxCtsFlow = from.fOutxCtsFlow != 0;
    to->outxDsrFlow = from.fOutxDsrFlow != 0;
    // Kept as a number, unlike the flags around it, because it has more than two settings: off, on
    // and handshake. The RTS control below is alike and also has a toggle setting.
    to->dtrControl = static_cast<std::uint8_t>(from.fDtrControl);
    to->dsrSensitivity = from.fDsrSensitivity != 0;
    to->txContinueOnXoff = from.fTXContinueOnXoff != 0;
    to->outX = from.fOutX != 0;
    to->inX = from.fInX != 0;
    to->errorChar = from.fErrorChar != 0;
    to->null = from.fNull != 0;
    to->rtsControl = static_cast<std::uint8_t>(from.fRtsControl);
    to->abortOnError = from.fAbortOnError != 0;
    to->xonLim = from.XonLim;
    to->xoffLim = from.XoffLim;
    to->byteSize = from.ByteSize;
    // Not to be confused with parity above: that one says whether parity is checked, this one
    // which scheme is used. In the same way errorChar is a switch and errorCharacter the character
    // put in.
    to->parityMode = from.Parity;
    to->stopBits = from.StopBits;
    to->xonChar = from.XonChar;
    to->xoffChar = from.XoffChar;
    to->errorCharacter = from.ErrorChar;
    to->eofChar = from.EofChar;
    to->evtChar = from.EvtChar;
}

// Onto the port's current settings, so fields the platform does not carry keep theirs.
void toDesktop(const platform::Dcb& from, DCB* to) {
    to->BaudRate = from.baudRate;
    to->fBinary = from.binary;
    to->fParity = from.parity;
    to->fOutxCtsFlow = from.outxCtsFlow;
    to->fOutxDsrFlow = from.outxDsrFlow;
    // Must be in the range 0 to 3, since the desktop's field is two bits wide; the same goes for
    // the RTS control.
    to->fDtrControl = from.dtrControl;
    to->fDsrSensitivity = from.dsrSensitivity;
    to->fTXContinueOnXoff = from.txContinueOnXoff;
    to->fOutX = from.outX;
    to->fInX = from.inX;
    to->fErrorChar = from.errorChar;
    to->fNull = from.null;
    to->fRtsControl = from.rtsControl;
    to->fAbortOnError = from.abortOnError;
    to->XonLim = from.xonLim;
    to->XoffLim = from.xoffLim;
    to->ByteSize = from.byteSize;
    to->Parity = from.parityMode;
    to->StopBits = from.stopBits;
    to->XonChar = from.xonChar;
    to->XoffChar = from.xoffChar;
    to->ErrorChar = from.errorCharacter;
    to->EofChar = from.eofChar;
    to->EvtChar = from.evtChar;
}

}  // namespace

bool SerialService::getCommState(platform::Handle port, platform::Dcb* dcb) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        // The null test is made here so that the bridged port is not called with a null record,
        // matching the result of the desktop path.
        return dcb != nullptr && p->getCommState(dcb);
    }
    DCB desktop{};
    // The structure has to carry its own length before it is passed to the comm API.
    desktop.DCBlength = sizeof desktop;
    if (dcb == nullptr || GetCommState(native(port), &desktop) == FALSE) {
        return false;
    }
    toPlatform(desktop, dcb);
    return true;
}

bool SerialService::setCommState(platform::Handle port, const platform::Dcb& dcb) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->setCommState(dcb);
    }
    DCB desktop{};
    desktop.DCBlength = sizeof desktop;
    // The current settings are read first because toDesktop overwrites only some of the fields. If
    // they cannot be read, the port is left as it was.
    if (GetCommState(native(port), &desktop) == FALSE) {
        return false;
    }
    toDesktop(dcb, &desktop);
    return SetCommState(native(port), &desktop) != FALSE;
}

bool SerialService::getCommTimeouts(platform::Handle port, platform::CommTimeouts* timeouts) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return timeouts != nullptr && p->getCommTimeouts(timeouts);
    }
    COMMTIMEOUTS desktop{};
    // Null is tested first, so the desktop is not asked when there is nowhere to put the answer.
    if (timeouts == nullptr || GetCommTimeouts(native(port), &desktop) == FALSE) {
        return false;
    }
    *timeouts = {desktop.ReadIntervalTimeout, desktop.ReadTotalTimeoutMultiplier,
                 desktop.ReadTotalTimeoutConstant, desktop.WriteTotalTimeoutMultiplier,
                 desktop.WriteTotalTimeoutConstant};
    return true;
}

bool SerialService::setCommTimeouts(platform::Handle port, const platform::CommTimeouts& t) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->setCommTimeouts(t);
    }
    // Filled by position, so the order must stay interval, read multiplier, read constant, write
    // multiplier, write constant. getCommTimeouts relies on the same order in the platform's
    // record.
    COMMTIMEOUTS desktop{t.readIntervalTimeout, t.readTotalTimeoutMultiplier,
                         t.readTotalTimeoutConstant, t.writeTotalTimeoutMultiplier,
                         t.writeTotalTimeoutConstant};
    return SetCommTimeouts(native(port), &desktop) != FALSE;
}

bool SerialService::setCommMask(platform::Handle port, std::uint32_t mask) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->setCommMask(mask);
    }
    // The new mask replaces the old one and is not added to it. On the desktop, setting it also
    // ends a WaitCommEvent still pending on the port.
    return SetCommMask(native(port), mask) != FALSE;
}

bool SerialService::getCommMask(platform::Handle port, std::uint32_t* mask) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return mask != nullptr && p->getCommMask(mask);
    }
    // A local is needed because DWORD and std::uint32_t are different types on Windows although
    // equally wide, so the caller's pointer cannot be passed on directly.
    DWORD desktop = 0;
    if (mask == nullptr || GetCommMask(native(port), &desktop) == FALSE) {
        return false;
    }
    *mask = desktop;
    return true;
}

bool SerialService::getCommModemStatus(platform::Handle port, std::uint32_t* status) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return status != nullptr && p->getCommModemStatus(status);
    }
    // Receives a set of bits, one for each signal that is on: CTS (0x10) together with DSR (0x20)
    // reads as 0x30.
    DWORD desktop = 0;
    if (status == nullptr || GetCommModemStatus(native(port), &desktop) == FALSE) {
        return false;
    }
    *status = desktop;
    return true;
}

bool SerialService::escapeCommFunction(platform::Handle port, std::uint32_t function) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->escapeCommFunction(function);
    }
    // The function is a code and not a set of flags, so each call does one thing. SETRTS (3)
    // joined with SETDTR (5) would give 7, which is neither; raising both lines takes two calls.
    return EscapeCommFunction(native(port), function) != FALSE;
}

bool SerialService::setupComm(platform::Handle port, std::uint32_t inQueue,
                              std::uint32_t outQueue) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->setupComm(inQueue, outQueue);
    }
    // Both sizes are in bytes and are a request to the driver, which may choose its own buffering.
    return SetupComm(native(port), inQueue, outQueue) != FALSE;
}

bool SerialService::clearCommError(platform::Handle port, std::uint32_t* errors,
                                   platform::ComStat* status) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->clearCommError(errors, status);
    }
    // Both results are optional here, so the call fills locals and copies only what was asked for.
    // It clears the port's error flags even when errors is null, and a caller that passes null
    // cannot read them afterwards.
    DWORD desktopErrors = 0;
    COMSTAT desktop{};
    if (ClearCommError(native(port), &desktopErrors, &desktop) == FALSE) {
        return false;
    }
    if (errors != nullptr) {
        *errors = desktopErrors;
    }
    // Only the CTS hold is carried over from the hold flags, next to the bytes waiting to be read
    // and those not yet sent.
    if (status != nullptr) {
        *status = {desktop.fCtsHold != 0, desktop.cbInQue, desktop.cbOutQue};
    }
    return true;
}

bool SerialService::purgeComm(platform::Handle port, std::uint32_t flags) {
    if (const auto p = BridgedSerialPort::find(native(port))) {
        return p->purgeComm(flags);
    }
    // These flags can be joined: PURGE_TXCLEAR (4) with PURGE_RXCLEAR (8) gives 12 and empties
    // both queues.
    return PurgeComm(native(port), flags) != FALSE;
}

}  // namespace win32
