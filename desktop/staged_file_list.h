#pragma once
// The closing text's list of what was staged on the card, in staging order: the cabinet, the
// firmware, the OS image, and a full stop.
#include <cstddef>
#include <cstdint>

namespace desktop {

// Appends `piece` to the terminated text in `buffer` of `capacity` wide characters, cutting it
// so the terminator always fits.
void appendText(char16_t* buffer, std::size_t capacity, const char16_t* piece);

// Appends the staged file names to the text in `buffer`.
void appendStagedFileList(char16_t* buffer, std::size_t capacity, std::uint32_t installBarcode,
                          std::uint32_t picVersion);

}  // namespace desktop
