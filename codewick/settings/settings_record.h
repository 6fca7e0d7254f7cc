#pragma once
// The settings record: 118 bytes, the whole state of the wedge's settings and the whole content
// of every settings file. One record lives in the running program; every field is one byte, so
// threads read and write fields without a lock.
#include <array>
#include <cstdint>

#include "codewick/settings/settings_fields.h"

namespace codewick::settings {

struct SettingsRecord {
    // All zero until a file has been read: the program has no built-in values.
    std::array<std::uint8_t, kSettingsRecordSize> bytes{};

    std::uint8_t& operator[](Field field) { return bytes[field]; }
    std::uint8_t operator[](Field field) const { return bytes[field]; }
};

static_assert(sizeof(SettingsRecord) == kSettingsRecordSize);

}  // namespace codewick::settings
