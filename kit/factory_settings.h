#pragma once
// The settings Codewick leaves the factory with: the 118-byte record that the handheld's
// defaults.cfg and first LastUser.cfg hold. Every byte is within the range the setup pages keep.
#include <array>
#include <cstdint>

#include "codewick/settings/settings_fields.h"

namespace kit {

using FactorySettings = std::array<std::uint8_t, codewick::settings::kSettingsRecordSize>;

FactorySettings factorySettingsRecord();

}  // namespace kit
