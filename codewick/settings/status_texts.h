#pragma once
// The status line's texts of a setting change, shared by the settings' sender and the setup
// pages that show them.

namespace codewick::settings {

inline constexpr char16_t kBusyText[] = u"Barcode Module is busy.";
inline constexpr char16_t kUpdatingText[] = u"Updating settings...";
inline constexpr char16_t kUpdatedText[] = u"Settings Updated.";
inline constexpr char16_t kFailedText[] = u"Failed to update settings.";

}  // namespace codewick::settings
