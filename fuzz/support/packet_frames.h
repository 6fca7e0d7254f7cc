#pragma once
// The engine's packets as fuzz inputs see them: frame after frame on the line, each its length
// byte L, L - 1 more bytes and a two-byte checksum. Mutations break the checksums of nearly
// every frame they touch; putting them right again lets the search reach what lies behind the
// checksum test.
#include <cstddef>
#include <cstdint>
#include <span>

namespace talvik::fuzz {

// Writes the right checksum into every whole frame of `bytes`, from the start: a frame needs
// L >= 4 and its L + 2 bytes within `bytes`; the walk stops at the first byte that begins no
// whole frame, leaving the rest as it is. Frame i (counted from 0, the first 32) keeps its
// checksum when bit i of `leaveBad` is set. Returns the number of whole frames.
std::size_t fixFrameChecksums(std::span<std::uint8_t> bytes, std::uint32_t leaveBad = 0);

}  // namespace talvik::fuzz
