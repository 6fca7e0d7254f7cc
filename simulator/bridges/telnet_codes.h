#pragma once
// The Telnet protocol's bytes (RFC 854, 855) and those of its com port control option
// (RFC 2217) that the serial bridge speaks.
#include <cstdint>

namespace simulator::bridges::telnet {

// Commands, each after an IAC.
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kNop = 241;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kIac = 255;

// Options.
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPort = 44;

// Com port commands, client to access server; the server's answer to each is the code + 100.
inline constexpr std::uint8_t kSignature = 0;
inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kSetControl = 5;
inline constexpr std::uint8_t kNotifyLineState = 6;
inline constexpr std::uint8_t kNotifyModemState = 7;
inline constexpr std::uint8_t kFlowControlSuspend = 8;
inline constexpr std::uint8_t kFlowControlResume = 9;
inline constexpr std::uint8_t kSetLineStateMask = 10;
inline constexpr std::uint8_t kSetModemStateMask = 11;
inline constexpr std::uint8_t kPurgeData = 12;
inline constexpr std::uint8_t kServerOffset = 100;

// SET-PARITY values (0 asks for the value in use, as 0 does for every setting).
inline constexpr std::uint8_t kParityNone = 1;
inline constexpr std::uint8_t kParityOdd = 2;
inline constexpr std::uint8_t kParityEven = 3;
inline constexpr std::uint8_t kParityMark = 4;
inline constexpr std::uint8_t kParitySpace = 5;
// SET-STOPSIZE values.
inline constexpr std::uint8_t kStopOne = 1;
inline constexpr std::uint8_t kStopTwo = 2;
inline constexpr std::uint8_t kStopOneAndHalf = 3;

// SET-CONTROL values.
inline constexpr std::uint8_t kAskOutboundFlow = 0;
inline constexpr std::uint8_t kOutboundFlowNone = 1;
inline constexpr std::uint8_t kOutboundFlowXonXoff = 2;
inline constexpr std::uint8_t kOutboundFlowHardware = 3;
inline constexpr std::uint8_t kAskBreak = 4;
inline constexpr std::uint8_t kBreakOn = 5;
inline constexpr std::uint8_t kBreakOff = 6;
inline constexpr std::uint8_t kAskDtr = 7;
inline constexpr std::uint8_t kDtrOn = 8;
inline constexpr std::uint8_t kDtrOff = 9;
inline constexpr std::uint8_t kAskRts = 10;
inline constexpr std::uint8_t kRtsOn = 11;
inline constexpr std::uint8_t kRtsOff = 12;
inline constexpr std::uint8_t kAskInboundFlow = 13;
inline constexpr std::uint8_t kInboundFlowNone = 14;
inline constexpr std::uint8_t kInboundFlowXonXoff = 15;
inline constexpr std::uint8_t kInboundFlowHardware = 16;
inline constexpr std::uint8_t kOutboundFlowDcd = 17;
inline constexpr std::uint8_t kInboundFlowDtr = 18;
inline constexpr std::uint8_t kOutboundFlowDsr = 19;

// PURGE-DATA values.
inline constexpr std::uint8_t kPurgeReceive = 1;   // the server's data from the line
inline constexpr std::uint8_t kPurgeTransmit = 2;  // the server's data for the line
inline constexpr std::uint8_t kPurgeBoth = 3;

// NOTIFY-LINESTATE bits.
inline constexpr std::uint8_t kLineDataReady = 0x01;
inline constexpr std::uint8_t kLineOverrun = 0x02;
inline constexpr std::uint8_t kLineParityError = 0x04;
inline constexpr std::uint8_t kLineFramingError = 0x08;
inline constexpr std::uint8_t kLineBreak = 0x10;
inline constexpr std::uint8_t kLineHoldingEmpty = 0x20;
inline constexpr std::uint8_t kLineShiftEmpty = 0x40;
inline constexpr std::uint8_t kLineTimeout = 0x80;

// NOTIFY-MODEMSTATE bits.
inline constexpr std::uint8_t kModemDeltaCts = 0x01;
inline constexpr std::uint8_t kModemDeltaDsr = 0x02;
inline constexpr std::uint8_t kModemCts = 0x10;
inline constexpr std::uint8_t kModemDsr = 0x20;

// The masks a session starts with: every modem line change, no line state.
inline constexpr std::uint8_t kInitialModemStateMask = 0xFF;
inline constexpr std::uint8_t kInitialLineStateMask = 0x00;

}  // namespace simulator::bridges::telnet
