#pragma once
// The stand-in QXAPI.dll's side of the simulator's device connection (the device protocol of
// simulator/bridges/bridge_protocol.h), when the machine's registry names it: HKEY_LOCAL_MACHINE
// "Software\TalvikKit\QXAPI" "Device" = "127.0.0.1:N".
//
// The pod calls are made on the simulated handheld's pod lines; each function gives nothing when
// there is no connection, and the library then does what it does without one. The connection
// also brings the handheld's keys: it keeps the button state register as the events tell it,
// and is the key driver: a key going down starts the program its binding names in this
// machine's registry, as the handheld's keyboard driver does (HKEY_CURRENT_USER
// "ControlPanel\Keybd\PressRelease\N" "AppName" with "CmdLine", else the shell's
// HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Keys\40cN+1"; nothing while "ControlPanel\Keybd"
// "Disabled" is set), a handheld path meaning the same path on the system drive.
#include <cstdint>
#include <optional>

namespace win32::standins::device {

std::optional<std::uint32_t> getGpio(std::uint32_t* levels);
std::optional<std::uint32_t> setGpio(std::uint32_t value, std::uint32_t mask);
std::optional<std::uint32_t> setGpioDirection(std::uint32_t value, std::uint32_t mask);
std::optional<std::uint32_t> setGpioAltState(std::uint32_t value, std::uint32_t mask);
std::optional<std::uint32_t> setGpioPull(std::uint32_t line, std::uint32_t mode);
std::optional<std::uint32_t> setGpioSuspend(std::uint32_t line, std::uint32_t mode);
std::optional<std::uint32_t> getI2CRegister(std::uint8_t* buffer, std::uint32_t length);
std::optional<std::uint32_t> setPower(std::uint32_t mode);
// The register's word, kept up to date; null without a connection.
volatile std::uint32_t* buttonRegister();

}  // namespace win32::standins::device
