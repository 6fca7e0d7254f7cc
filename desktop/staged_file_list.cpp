/*
 * Composes the list of staged names by repeated bounded appends to text already in the buffer.
 * Each append finds the current end again, so the buffer must hold terminated text beforehand.
 */
#include "desktop/staged_file_list.h"

#include "desktop/staging_files.h"

namespace desktop {

void appendText(char16_t* buffer, std::size_t capacity, const char16_t* piece) {
    if (capacity == 0) {
        return;
    }
    std::size_t at = 0;
    while (at < capacity - 1 && buffer[at] != u'\0') {
        ++at;
    }
    for (; piece != nullptr && *piece != u'\0' && at < capacity - 1; ++piece, ++at) {
        buffer[at] = *piece;
    }
    buffer[at] = u'\0';
}

void appendStagedFileList(char16_t* buffer, std::size_t capacity, std::uint32_t installBarcode,
                          std::uint32_t picVersion) {
    const bool cabinet = installBarcode != 0;
    // An unreadable version parsed as 0 also counts as old. Barcode 1 with version 11 gives
    // "QXCab.cab, pic.HEX, NFCNAND.bin."; barcode 0 with version 16 gives "NFCNAND.bin.".
    const bool firmware = picVersion < kCurrentPicVersion;
    if (cabinet) {
        appendText(buffer, capacity, kCabinetFile.deviceName);
    }
    if (firmware) {
        if (cabinet) {
            appendText(buffer, capacity, u", ");
        }
        appendText(buffer, capacity, kFirmwareFile.deviceName);
    }
    if (cabinet || firmware) {
        appendText(buffer, capacity, u", ");
    }
    appendText(buffer, capacity, kOsImageFile.deviceName);
    appendText(buffer, capacity, u".");
}

}  // namespace desktop
