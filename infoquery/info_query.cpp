/*
 * Collects facts about the memory card, the boot loader and the barcode pod, and writes them to
 * the registry for the desktop. run drives the steps, which hand their results on through the
 * object's members. The order matters: findCard fills the card record and readBootVersion the
 * version, and measureCard needs both. writeFacts comes last and runs even when there is no card.
 */
#include "infoquery/info_query.h"

#include <cstring>

#include "contracts/device_facts.h"
#include "infoquery/barcode_pod.h"
#include "infoquery/boot_version.h"
#include "infoquery/card_store.h"
#include "platform/debug.h"
#include "platform/device_io.h"

namespace infoquery {

namespace {

constexpr char16_t kDefaultStoreName[] = u"SD Memory Card";
constexpr char16_t kDefaultFolder[] = u"SD Card";

// Cards of this many bytes or more need boot loader version 9 or later.
constexpr std::uint64_t kLargeCardBytes = 0xFFFFFFFFu;
constexpr std::uint32_t kLargeCardBootVersion = 9;

// The array sizes include the terminator, so the assertion guarantees that it fits too. Clearing
// the target first removes what a failed registry read may have left behind.
template <std::size_t N, std::size_t M>
void copyText(char16_t (&to)[N], const char16_t (&from)[M]) {
    static_assert(M <= N);
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from, sizeof from);
}

}  // namespace

std::uint32_t InfoQuery::run() {
    platform::debugPrintf(system_.debug(), u"Talvik Info Query app started\r\n");
    // The default stands in only when the read fails; a value that reads successfully as an empty
    // text is kept.
    if (!readProfileValue(contracts::kCardNameValue, storeName_)) {
        copyText(storeName_, kDefaultStoreName);
    }
    // No card is the starting assumption, and the flag is cleared only once the store is found.
    // measureCard then adds its own flags to the result.
    sdResult_ = contracts::SdNoCard;
    if (findCard(system_.storage(), storeName_, &card_)) {
        sdResult_ &= ~contracts::SdNoCard;
    }
    bootVersion_ = readBootVersion();
    if ((sdResult_ & contracts::SdNoCard) == 0) {
        measureCard();
    }
    installBarcode_ = detectBarcodePod(system_);
    writeFacts();
    platform::debugPrintf(system_.debug(), u"Talvik Info Query app exiting\r\n");
    return 0;
}

bool InfoQuery::readProfileValue(const char16_t* name, ProfileText& text) {
    // Zeroed first, so that a value shorter than the buffer is followed by zeros even if it was
    // stored without a terminator.
    std::memset(text, 0, sizeof text);
    platform::RegKey key;
    if (registry_.openKey(platform::kHKeyLocalMachine, contracts::kCardProfileKey, &key) !=
        platform::kErrorSuccess) {
        return false;
    }
    // Goes in as the room in the buffer, in bytes rather than characters.
    std::uint32_t size = kProfileValueBytes;
    const std::uint32_t error =
        registry_.queryValue(key, name, nullptr, reinterpret_cast<std::uint8_t*>(text), &size);
    // Closed before the outcome is judged, so a failed query does not leave the key open.
    registry_.closeKey(key);
    return error == platform::kErrorSuccess;
}

std::uint32_t InfoQuery::readBootVersion() {
    std::uint8_t info[platform::kBootLoaderInfoSize] = {};
    if (!system_.deviceIo().kernelIoControl(platform::kIoctlBootLoaderInfo, nullptr, 0, info,
                                            sizeof info, nullptr)) {
        // 0 is below kLargeCardBootVersion, so a version that cannot be read counts as an old boot
        // loader when a large card is measured.
        return 0;
    }
    return bootVersionFromInfo(info);
}

void InfoQuery::measureCard() {
    if ((card_.deviceFlags & platform::kStorageDeviceFlagReadOnly) != 0) {
        sdResult_ |= contracts::SdReadOnly;
    }
    const std::uint64_t cardBytes = card_.sectorCount * card_.bytesPerSector;
    platform::debugPrintf(system_.debug(), u" Card total size: %I64u\r\n", cardBytes);
    // A card of 8388608 sectors of 512 bytes has 4294967296 bytes, one more than the limit: boot
    // loader 8 sets the flag, 9 does not.
    if (cardBytes >= kLargeCardBytes && bootVersion_ < kLargeCardBootVersion) {
        sdResult_ |= contracts::SdLargeCardOldBoot;
    }
    if (!readProfileValue(contracts::kCardFolderValue, folder_)) {
        platform::debugPrintf(system_.debug(), u"ERROR getting folder name for SD Card\r\n");
        copyText(folder_, kDefaultFolder);
    }
    // An empty name is the device's root: measured, it would report the built-in store as the
    // card, and the update would be staged there. Without a folder the card cannot be used.
    if (folder_[0] == u'\0') {
        // A plain assignment, not an added flag: it also drops the read-only and large-card flags
        // set above, so the result says only that there is no card.
        sdResult_ = contracts::SdNoCard;
        return;
    }
    std::uint64_t available = 0;
    // The call also reports the space available to the caller, which is not kept; only the total
    // and the free size become facts.
    if (!system_.storage().getDiskFreeSpaceEx(folder_, &available, &sdSize_, &sdFreeSpace_)) {
        sdResult_ |= contracts::SdNoFreeSpaceInfo;
        // Clears anything the failed call may have stored. The flag is what tells these zeros from
        // a card that is really full.
        sdSize_ = 0;
        sdFreeSpace_ = 0;
    }
}

void InfoQuery::writeFacts() {
    platform::RegKey key;
    // Without the key none of the facts is written, InfoDone included, and run still returns 0.
    if (registry_.createKey(platform::kHKeyLocalMachine, contracts::kFactsKey, &key, nullptr) !=
        platform::kErrorSuccess) {
        return;
    }
    const std::uint32_t infoDone = 1;
    // An entry points at the value itself, so its size must match the width of the variable behind
    // it: 4 bytes for a DWORD, 8 for a QWORD.
    struct Fact {
        const char16_t* name;
        std::uint32_t type;
        const void* value;
        std::uint32_t size;
        const char16_t* failure;
    };
    // In this order: "InfoDone" last tells the desktop the others are there.
    const Fact facts[] = {
        {contracts::kBootVersionValue, platform::kRegDword, &bootVersion_, 4,
         u"ERROR setting BootVersion registry value\r\n"},
        {contracts::kSdResultValue, platform::kRegDword, &sdResult_, 4,
         u"ERROR setting SDResult registry value\r\n"},
        {contracts::kSdSizeValue, platform::kRegQword, &sdSize_, 8,
         u"ERROR setting SDSize registry value\r\n"},
        {contracts::kSdFreeSpaceValue, platform::kRegQword, &sdFreeSpace_, 8,
         u"ERROR setting SDFreeSpace registry value\r\n"},
        {contracts::kInstallBarcodeValue, platform::kRegDword, &installBarcode_, 4,
         u"ERROR setting InstallBarcode registry value\r\n"},
        {contracts::kInfoDoneValue, platform::kRegDword, &infoDone, 4,
         u"ERROR setting InfoDone registry value\r\n"},
    };
    for (const Fact& fact : facts) {
        // A value that cannot be set is reported with its own message and the loop goes on, so one
        // failure does not hold back the rest.
        if (registry_.setValue(key, fact.name, fact.type,
                               static_cast<const std::uint8_t*>(fact.value),
                               fact.size) != platform::kErrorSuccess) {
            platform::debugPrintf(system_.debug(), fact.failure);
        }
    }
    registry_.closeKey(key);
}

}  // namespace infoquery
