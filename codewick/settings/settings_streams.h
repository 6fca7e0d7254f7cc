#pragma once
// The five parameter streams of a full apply: every engine parameter byte of the settings
// record, each exactly once, grouped so that each stream fits one engine packet.
//
// An entry names a record field; its parameter number comes from the field table. A stream is
// filled into a 128-byte buffer as (number, value) pairs, or (prefix, number, value) triples
// for the extended numbers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/settings/settings_record.h"

namespace codewick::settings {

inline constexpr std::size_t kStreamBufferSize = 128;
inline constexpr std::size_t kStreamCount = 5;

using StreamBuffer = std::array<std::uint8_t, kStreamBufferSize>;

// The fields of each stream, in the order they are sent.
std::span<const Field> streamFields(std::size_t stream);

// Clears the buffer and fills it with the stream's entries from the record; returns the number
// of bytes. While `code39` is on, the entry for Trioptic Code 39 carries 0, whatever the
// record holds, so the engine never has both on.
std::size_t fillStream(std::size_t stream, const SettingsRecord& record, StreamBuffer& buffer);

}  // namespace codewick::settings
