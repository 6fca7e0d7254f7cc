#pragma once
// The framed protocols of the simulator's cradle and device bridges, as a client speaks them.
// This header is their whole description (the README points here); it holds only constants, so
// a client outside the simulator (the Windows stand-ins of RAPI.dll and QXAPI.dll) can include
// it alone.
//
// Transport: one TCP connection to 127.0.0.1 at the port the simulator prints. The server takes
// one client at a time; a second is sent a goodbye (kBusy) and closed. The server closes a
// connection that sends nothing for 30 minutes (send kPing to stay) or leaves a frame
// unfinished for 10 seconds, and one that breaks the rules below (after a goodbye, kMalformed).
//
// Frames, every integer little-endian:
//
//   offset size  field
//   0      4     length     bytes after this field: kHeaderBytes ... the protocol's kMostFrame
//   4      1     kind       Kind below
//   5      2     operation  the request's operation (kRequest, kReply, kEvent), else 0
//   7      4     sequence   a request's number, the client's choice, echoed by its reply; else 0
//   11     ...   body
//
// Body values: u8, u16, u32, u64; i32 as u32; text, a u16 count of UTF-16 code units and the
// units (no NUL among them; count 0xFFFF stands for none, a null pointer, and has no units);
// bytes, a u32 count and the bytes.
//
// The conversation: the server speaks first, a kHello naming its protocol and version. The
// client answers with a kHello of the same name and version (anything else: goodbye
// kWrongProtocol). Then the client sends requests, one at a time: the server reads the next
// only once it has answered the last. Every request gets one kReply; the device protocol's
// server also sends kEvent frames whenever something happens, between replies.
//
//   kHello    u16 version, u8 name length, the name in ASCII
//   kRequest  the operation's arguments
//   kReply    u32 status (ReplyStatus), u32 result, u32 lastError, then the operation's outputs
//             (outputs only with kDone; an unknown operation is answered kUnknownOperation and
//             changes nothing)
//   kEvent    the event's values
//   kGoodbye  u32 reason (Goodbye), text in UTF-8 as u16 count and bytes; the sender closes
//
// A frame that breaks these rules (a length out of bounds, a kind a client does not send, a
// request before the hello, arguments that do not parse or leave bytes over, a text over its
// limit) closes the connection and changes nothing in the simulation.
#include <cstdint>

namespace simulator::bridges::wire {

inline constexpr std::uint32_t kHeaderBytes = 7;  // kind, operation, sequence
inline constexpr std::uint16_t kVersion = 1;

enum class Kind : std::uint8_t {
    kHello = 1,
    kRequest = 2,
    kReply = 3,
    kEvent = 4,
    kGoodbye = 5,
};

enum class ReplyStatus : std::uint32_t {
    kDone = 0,
    kUnknownOperation = 1,
};

enum class Goodbye : std::uint32_t {
    kBusy = 1,           // another client is connected
    kWrongProtocol = 2,  // the client's hello named another protocol or version
    kMalformed = 3,      // the client broke the rules above
    kIdle = 4,           // the client sent nothing for too long
    kStalled = 5,        // the client left a frame unfinished
    kStopping = 6,       // the simulator is stopping
};

// Text limits, in UTF-16 code units.
inline constexpr std::uint16_t kMostPathUnits = 260;
inline constexpr std::uint16_t kMostTextUnits = 1024;
inline constexpr std::uint16_t kNoText = 0xFFFF;

// --- The cradle protocol: the remote API of the cradle link, as a desktop program calls it.
//
// Each operation is the remote API call of the same name made by one program on the PC, whose
// handles and keys are the connection's own (any other value fails as an invalid handle). The
// result is the call's: an i32 for the initialisation calls, a handle value for kCreateFile
// (0xFFFFFFFF on failure), attributes for kGetFileAttributes, a platform error code for the
// registry calls, 1 or 0 (success or failure) for the rest; lastError is what CeGetLastError
// gives after the call. While the handheld is out of the cradle every call fails as it does for
// a program on the PC (kErrorNotReady), until the client uninitialises and connects again.
inline constexpr char kCradleProtocol[] = "talvik-cradle";
inline constexpr std::uint32_t kCradleMostFrame = 262144 + 1024;
inline constexpr std::uint32_t kMostTransfer = 262144;      // a read's or write's bytes
inline constexpr std::uint32_t kMostValueBytes = 64 * 1024;  // a registry value's data
inline constexpr std::uint32_t kMostWaitMs = 60'000;

namespace cradle {
//                                       arguments -> outputs
inline constexpr std::uint16_t kPing = 0x0001;               // -> (nothing; keeps the connection)
inline constexpr std::uint16_t kRapiInitEx = 0x0002;         // -> (result: the call's)
// Waits in the simulation's time for the attempt kRapiInitEx started; result 0 when it has
// finished, 258 (timed out) when not within the time.
inline constexpr std::uint16_t kAwaitConnection = 0x0003;    // u32 ms (at most kMostWaitMs) -> i32 initResult
inline constexpr std::uint16_t kRapiUninit = 0x0004;         // ->
inline constexpr std::uint16_t kCreateFile = 0x0010;         // text path, u32 access, u32 share, u32 disposition, u32 attributes ->
inline constexpr std::uint16_t kReadFile = 0x0011;           // u32 handle, u32 count (at most kMostTransfer) -> bytes data
inline constexpr std::uint16_t kWriteFile = 0x0012;          // u32 handle, bytes data (at most kMostTransfer) -> u32 written
inline constexpr std::uint16_t kCloseHandle = 0x0013;        // u32 handle ->
inline constexpr std::uint16_t kDeleteFile = 0x0014;         // text path ->
inline constexpr std::uint16_t kGetFileAttributes = 0x0015;  // text path ->
// Entries of the folder whose names match the pattern's last part ('*', '?'); as many as fit
// one frame, u8 more set when some were left off.
inline constexpr std::uint16_t kFindAllFiles = 0x0016;       // text pattern -> u32 count, count x (text name, u32 attributes, u64 size), u8 more
inline constexpr std::uint16_t kCopyFile = 0x0017;           // text existing, text new, u8 failIfExists ->
inline constexpr std::uint16_t kCreateProcess = 0x0020;      // text application, text commandLine (may be none) -> u32 process, u32 thread, u32 processId, u32 threadId
inline constexpr std::uint16_t kRegOpenKeyEx = 0x0030;       // u32 key, text subKey -> u32 key
inline constexpr std::uint16_t kRegCreateKeyEx = 0x0031;     // u32 key, text subKey -> u32 key, u32 disposition
// With u8 wantData 0 the call is made without a data buffer (type and size only).
inline constexpr std::uint16_t kRegQueryValueEx = 0x0032;    // u32 key, text name (may be none), u8 wantData, u32 size (at most kMostValueBytes) -> u32 type, u32 size, bytes data
inline constexpr std::uint16_t kRegSetValueEx = 0x0033;      // u32 key, text name (may be none), u32 type, bytes data (at most kMostValueBytes) ->
inline constexpr std::uint16_t kRegDeleteValue = 0x0034;     // u32 key, text name (may be none) ->
inline constexpr std::uint16_t kRegCloseKey = 0x0035;        // u32 key ->
inline constexpr std::uint16_t kGetStoreInformation = 0x0040;  // -> u64 size, u64 free
inline constexpr std::uint16_t kGetDiskFreeSpaceEx = 0x0041;   // text folder -> u64 freeToCaller, u64 total, u64 totalFree
}  // namespace cradle

// --- The device protocol: the handheld's hardware a Windows program of the handheld reaches.
//
// The pod calls are the device platform library's functions of the same name on the handheld's
// pod lines (their result is the library's); the button register is the word at 0x804210EC;
// while a client is connected the handheld's key driver hands every key to it (kKeyChanged)
// instead of starting the bound programs itself, so the client starts them on its own machine.
inline constexpr char kDeviceProtocol[] = "talvik-device";
inline constexpr std::uint32_t kDeviceMostFrame = 1024;

namespace device {
//                                             arguments -> outputs
inline constexpr std::uint16_t kPing = 0x0001;                // ->
inline constexpr std::uint16_t kQXGetGPIO = 0x0010;           // -> u32 levels
inline constexpr std::uint16_t kQXSetGPIO = 0x0011;           // u32 value, u32 mask ->
inline constexpr std::uint16_t kQXSetGPIODirection = 0x0012;  // u32 value, u32 mask ->
inline constexpr std::uint16_t kQXSetGPIOAltState = 0x0013;   // u32 value, u32 mask ->
inline constexpr std::uint16_t kQXSetGPIOPull = 0x0014;       // u32 line, u32 mode ->
inline constexpr std::uint16_t kQXSetGPIOSuspend = 0x0015;    // u32 line, u32 mode ->
// The three bytes as passed and the length as passed (the call is made with these three bytes
// whatever the length says); the buffer as left.
inline constexpr std::uint16_t kQXGetI2CRegister = 0x0016;    // u8 x3 buffer, u32 length -> u8 x3 buffer
inline constexpr std::uint16_t kQXSetPower = 0x0017;          // u32 mode ->
inline constexpr std::uint16_t kReadButtonRegister = 0x0020;  // -> u32 value (result 0)

// Events.
// A hardware key went down or up; register is the button register's value after the change.
inline constexpr std::uint16_t kKeyChanged = 0x0100;          // u32 key, u8 down, u32 register
}  // namespace device

}  // namespace simulator::bridges::wire
