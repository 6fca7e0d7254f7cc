#pragma once
// The files TalvikDesktop takes from its program folder and where each goes on the handheld:
// the device programs to the device root, the update files to the memory card's folder.
// When each is staged is decided by the staging sequence and the device query.
#include <cstdint>
#include <string_view>

namespace desktop {

enum class Destination { DeviceRoot, CardFolder };

struct StagingFile {
    const char16_t* pcName;      // in the program folder
    const char16_t* deviceName;  // at the destination
    Destination destination;
};

// Copied and started at every device query.
inline constexpr StagingFile kInfoQueryFile{u"TalvikInfoQuery.exe", u"TalvikInfoQuery.exe",
                                            Destination::DeviceRoot};
// Copied and started at every staging.
inline constexpr StagingFile kLockFile{u"TalvikLock.exe", u"TalvikLock.exe",
                                       Destination::DeviceRoot};
// Firmware of the microcontroller behind the battery driver's "PICVersion"; staged when the
// version is below kCurrentPicVersion.
inline constexpr StagingFile kFirmwareFile{u"pic.HEX", u"pic.HEX", Destination::CardFolder};
// The barcode application's cabinet; staged when a barcode pod is fitted.
inline constexpr StagingFile kCabinetFile{u"Codewick.CAB", u"QXCab.cab", Destination::CardFolder};
// The update instruction file, with the lines of this run appended; every staging.
inline constexpr StagingFile kInstructionFile{u"QXUpdate.txt", u"QXUpdate.txt",
                                              Destination::CardFolder};
// The OS image; every staging, always last.
inline constexpr StagingFile kOsImageFile{u"NFCNAND.bin", u"NFCNAND.bin", Destination::CardFolder};

// A firmware of this version or later needs no update.
inline constexpr std::uint32_t kCurrentPicVersion = 16;

// Lines appended to the instruction file in the program folder, without a terminator byte.
inline constexpr std::string_view kUpdatePicLine = "\r\nUpdatePIC=1";
inline constexpr std::string_view kUpdateCabLine = "\r\nUpdateCAB=1";
// Closes the lines above when at least one of them was appended.
inline constexpr std::string_view kInstructionEnd = "\r\n";

}  // namespace desktop
