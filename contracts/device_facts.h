#pragma once
// The facts TalvikInfoQuery leaves for TalvikDesktop under the handheld's HKEY_LOCAL_MACHINE
// "Software\Veltra", and the card profile both programs read.
#include <cstdint>

namespace contracts {

inline constexpr char16_t kFactsKey[] = u"Software\\Veltra";

// Double word: the boot loader version, 0 when it cannot be read.
inline constexpr char16_t kBootVersionValue[] = u"BootVersion";
// Double word: the SdResult flags.
inline constexpr char16_t kSdResultValue[] = u"SDResult";
// Quad word: total bytes of the card's file system.
inline constexpr char16_t kSdSizeValue[] = u"SDSize";
// Quad word: free bytes of the card's file system.
inline constexpr char16_t kSdFreeSpaceValue[] = u"SDFreeSpace";
// Double word: 1 when the barcode application is to be installed, else 0.
inline constexpr char16_t kInstallBarcodeValue[] = u"InstallBarcode";
// Double word 1, written last: the values above are complete.
inline constexpr char16_t kInfoDoneValue[] = u"InfoDone";

// "SDResult" flags.
inline constexpr std::uint32_t SdNoCard = 1;
inline constexpr std::uint32_t SdReadOnly = 2;
inline constexpr std::uint32_t SdLargeCardOldBoot = 4;
inline constexpr std::uint32_t SdNoFreeSpaceInfo = 8;

// The memory card's storage profile: its store name ("Name") and the folder its file system is
// reached under ("Folder").
inline constexpr char16_t kCardProfileKey[] = u"System\\StorageManager\\Profiles\\SDMemory";
inline constexpr char16_t kCardNameValue[] = u"Name";
inline constexpr char16_t kCardFolderValue[] = u"Folder";

}  // namespace contracts
