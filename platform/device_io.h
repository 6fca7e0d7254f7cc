#pragma once
// I/O control: requests to the kernel's platform layer (kernelIoControl) and to an open stream
// device (deviceIoControl on a handle from Files::createFile, such as "PWB1:").
//
// Both return true on success. `returned` (may be null) gets the bytes stored in the output
// buffer. A code the kernel or device does not know fails with kErrorNotSupported; an input of
// the wrong size with kErrorInvalidParameter; an output buffer too small with
// kErrorInsufficientBuffer. Failing calls leave their reason as the thread's last error.
#include <cstdint>

#include "platform/handle.h"
#include "platform/results.h"

namespace platform {

// The handheld's own kernel I/O controls.

// The boot loader's information: no input; a 156-byte output whose bytes from 32 on hold the
// boot loader's version as a wide string of at most 8 characters (terminated when shorter).
inline constexpr std::uint32_t kIoctlBootLoaderInfo = 0x01013FC8u;
inline constexpr std::uint32_t kBootLoaderInfoSize = 156;
inline constexpr std::uint32_t kBootLoaderVersionOffset = 32;
inline constexpr std::uint32_t kBootLoaderVersionChars = 8;

// The pod board's identification: a one-byte input (the query 0x43) and a 4-byte output, the
// board's 32-bit identification word.
inline constexpr std::uint32_t kIoctlPodBoardInfo = 0x01013F9Cu;
inline constexpr std::uint8_t kPodBoardQuery = 0x43;
inline constexpr std::uint32_t kPodBoardInfoSize = 4;

// "PWB1:": code 4 with a 4-byte input, 1 to hold the device during an update and 0 to release it.
inline constexpr char16_t kPwbDeviceName[] = u"PWB1:";
inline constexpr std::uint32_t kIoctlPwbHold = 4;

class DeviceIo {
public:
    virtual ~DeviceIo() = default;

    virtual bool kernelIoControl(std::uint32_t code, const void* input, std::uint32_t inputSize,
                                 void* output, std::uint32_t outputSize,
                                 std::uint32_t* returned) = 0;
    // `device` is an open stream device; a file or any other handle fails with
    // kErrorInvalidHandle (no device) or kErrorInvalidFunction (a file).
    virtual bool deviceIoControl(Handle device, std::uint32_t code, const void* input,
                                 std::uint32_t inputSize, void* output, std::uint32_t outputSize,
                                 std::uint32_t* returned) = 0;
};

}  // namespace platform
