#pragma once
// The functions "QXAPI.dll" exports. Codewick.exe imports them by name (linked against the
// stand-in's import library); TalvikInfoQuery and TalvikLock find them at run time by these
// names. The signatures are the platform's (platform/qxapi.h).
#include <cstdint>

#ifdef TALVIK_BUILDING_QXAPI
#define TALVIK_QXAPI_API extern "C" __declspec(dllexport)
#else
#define TALVIK_QXAPI_API extern "C" __declspec(dllimport)
#endif

TALVIK_QXAPI_API std::uint32_t QXGetGPIO(std::uint32_t* levels);
TALVIK_QXAPI_API std::uint32_t QXSetGPIO(std::uint32_t value, std::uint32_t mask);
TALVIK_QXAPI_API std::uint32_t QXSetGPIODirection(std::uint32_t value, std::uint32_t mask);
TALVIK_QXAPI_API std::uint32_t QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask);
TALVIK_QXAPI_API std::uint32_t QXSetGPIOPull(std::uint32_t line, std::uint32_t mode);
TALVIK_QXAPI_API std::uint32_t QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode);
TALVIK_QXAPI_API std::uint32_t QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length);
TALVIK_QXAPI_API std::uint32_t QXSetPower(std::uint32_t mode);

// Not the maker's: the button state register the simulator's device connection keeps, for the
// backend's physical memory service; null without the connection.
TALVIK_QXAPI_API volatile std::uint32_t* TalvikButtonRegister();
