#pragma once
// The screen-layout record that TalvikDesktop and TalvikLock both carry as a resource, byte for
// byte the same: 50 little-endian 16-bit words (100 bytes). Coordinates are pixels in the
// 640 x 640 background picture of the lock screen. TalvikDesktop takes only `stepCount` (how many
// status steps the OS image copy reports); the lock screen draws with the others.
//
// The record is a plain struct of words, so its offsets can be checked at compile time, and the
// resource bytes are built from the one table of words below. Reading a record from resource
// bytes decodes each word as little-endian, so it does not depend on the host's byte order.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace contracts {

struct UpdateScreenLayout {
    std::uint16_t leading[36];  // not interpreted by either program
    std::uint16_t stepCount;    // status steps of the OS image copy; most progress cells drawn
    std::uint16_t stepPitch;    // horizontal distance between progress cells
    std::uint16_t stepX;        // left edge of the first progress cell
    std::uint16_t stepY;        // top edge of the progress cells
    std::uint16_t frameX;       // left edge of the frame picture (bitmap 103)
    std::uint16_t frameY;
    std::uint16_t captionX;  // left edge of the caption picture (bitmap 102)
    std::uint16_t captionY;
    std::uint16_t trailing[6];  // not interpreted by either program
};

static_assert(sizeof(UpdateScreenLayout) == 100);
static_assert(offsetof(UpdateScreenLayout, stepCount) == 72);
static_assert(offsetof(UpdateScreenLayout, stepPitch) == 74);
static_assert(offsetof(UpdateScreenLayout, stepX) == 76);
static_assert(offsetof(UpdateScreenLayout, stepY) == 78);
static_assert(offsetof(UpdateScreenLayout, frameX) == 80);
static_assert(offsetof(UpdateScreenLayout, frameY) == 82);
static_assert(offsetof(UpdateScreenLayout, captionX) == 84);
static_assert(offsetof(UpdateScreenLayout, captionY) == 86);
static_assert(offsetof(UpdateScreenLayout, trailing) == 88);

inline constexpr std::size_t kUpdateScreenLayoutSize = sizeof(UpdateScreenLayout);
inline constexpr std::size_t kUpdateScreenLayoutWordCount = kUpdateScreenLayoutSize / 2;

// Resource name 150, of type 2000 in TalvikDesktop and of type 1000 in TalvikLock.
inline constexpr std::uint16_t kUpdateScreenLayoutResourceId = 150;
inline constexpr std::uint16_t kDesktopLayoutResourceType = 2000;
inline constexpr std::uint16_t kLockLayoutResourceType = 1000;

// The record's 50 words in order.
inline constexpr std::array<std::uint16_t, kUpdateScreenLayoutWordCount> kUpdateScreenLayoutWords{
    80,  80,  0,   15,  0,   0,                        // words 0-5
    273, 329, 273, 329, 273, 329, 273, 329, 273, 329,  // words 6-15
    273, 329, 273, 329, 273, 329, 273, 329, 273, 329,  // words 16-25
    273, 329, 273, 329, 273, 329, 273, 329, 273, 329,  // words 26-35
    12,  15,  230, 387, 207, 372, 209, 335,            // stepCount ... captionY
    209, 335, 209, 372, 356, 413,                      // words 44-49
};

// The record the two programs carry.
inline constexpr UpdateScreenLayout kUpdateScreenLayout =
    std::bit_cast<UpdateScreenLayout>(kUpdateScreenLayoutWords);
static_assert(kUpdateScreenLayout.stepCount == 12 && kUpdateScreenLayout.captionY == 335);

// The resource's bytes: each word low byte first.
inline constexpr std::array<std::uint8_t, kUpdateScreenLayoutSize> kUpdateScreenLayoutBytes = [] {
    std::array<std::uint8_t, kUpdateScreenLayoutSize> bytes{};
    for (std::size_t i = 0; i < kUpdateScreenLayoutWordCount; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(kUpdateScreenLayoutWords[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(kUpdateScreenLayoutWords[i] >> 8);
    }
    return bytes;
}();

// Decodes a record from resource bytes. False (and `*layout` untouched) when fewer than 100
// bytes are given; bytes beyond the 100th are ignored.
constexpr bool readUpdateScreenLayout(std::span<const std::uint8_t> bytes,
                                      UpdateScreenLayout* layout) {
    if (bytes.size() < kUpdateScreenLayoutSize || layout == nullptr) {
        return false;
    }
    std::array<std::uint16_t, kUpdateScreenLayoutWordCount> words{};
    for (std::size_t i = 0; i < kUpdateScreenLayoutWordCount; ++i) {
        words[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    // The record is exactly its 50 words in order, without padding.
    const auto decoded = std::bit_cast<UpdateScreenLayout>(words);
    *layout = decoded;
    return true;
}

}  // namespace contracts
