#pragma once
// The handheld maker's platform library "QXAPI.dll": general-purpose I/O lines, the I2C
// identification register of the pod, and power.
//
// Line words are 32-bit, bit n standing for line n. In the (value, mask) calls only the lines
// set in the mask change, each to its bit in the value. Codewick binds the library when it is
// loaded (System::qxapi); TalvikInfoQuery and TalvikLock load it at run time by name and look up
// one function by its wide name.
#include <cstdint>

namespace platform::qxapi {

inline constexpr char16_t kLibraryName[] = u"QXAPI.dll";

// Stores the input levels of the lines in `*levels`.
using QXGetGPIOFn = std::uint32_t (*)(std::uint32_t* levels);
// Output levels.
using QXSetGPIOFn = std::uint32_t (*)(std::uint32_t value, std::uint32_t mask);
// 1 = output, 0 = input.
using QXSetGPIODirectionFn = std::uint32_t (*)(std::uint32_t value, std::uint32_t mask);
// 1 = alternate function, 0 = plain line.
using QXSetGPIOAltStateFn = std::uint32_t (*)(std::uint32_t value, std::uint32_t mask);
// One line's bit and a pull mode code (0xC000, 0xA000).
using QXSetGPIOPullFn = std::uint32_t (*)(std::uint32_t line, std::uint32_t mode);
// One line's bit and a sleep mode code (0x200, 0x280, 0x300).
using QXSetGPIOSuspendFn = std::uint32_t (*)(std::uint32_t line, std::uint32_t mode);
// `buffer` is {0x20, 0x00, out} with `length` 3; returns 0 on success with the pod
// identification register in buffer[2].
using QXGetI2CRegisterFn = std::uint32_t (*)(std::uint8_t* buffer, std::uint32_t length);
// Called with 2 only after a complete update staging.
using QXSetPowerFn = std::uint32_t (*)(std::uint32_t mode);

// The functions by their exported names, for run-time look-up.
inline constexpr char16_t kQXGetGPIO[] = u"QXGetGPIO";
inline constexpr char16_t kQXSetGPIO[] = u"QXSetGPIO";
inline constexpr char16_t kQXSetGPIODirection[] = u"QXSetGPIODirection";
inline constexpr char16_t kQXSetGPIOAltState[] = u"QXSetGPIOAltState";
inline constexpr char16_t kQXSetGPIOPull[] = u"QXSetGPIOPull";
inline constexpr char16_t kQXSetGPIOSuspend[] = u"QXSetGPIOSuspend";
inline constexpr char16_t kQXGetI2CRegister[] = u"QXGetI2CRegister";
inline constexpr char16_t kQXSetPower[] = u"QXSetPower";

// The library as a program bound at load time sees it.
struct Library {
    QXGetGPIOFn QXGetGPIO;
    QXSetGPIOFn QXSetGPIO;
    QXSetGPIODirectionFn QXSetGPIODirection;
    QXSetGPIOAltStateFn QXSetGPIOAltState;
    QXSetGPIOPullFn QXSetGPIOPull;
    QXSetGPIOSuspendFn QXSetGPIOSuspend;
    QXGetI2CRegisterFn QXGetI2CRegister;
    QXSetPowerFn QXSetPower;
};

}  // namespace platform::qxapi
