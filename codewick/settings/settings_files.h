#pragma once
// The settings files: factory defaults, the last user's settings and four profiles, each the
// 118-byte image of the settings record, in the program-files folder under "\Codewick\".
//
// A file is rewritten crash-safely: the record goes to a temporary file beside it, which then
// replaces the file in one step, so the file always holds a whole record, the old or the new.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codewick/settings/settings_record.h"
#include "platform/system.h"

namespace codewick::settings {

enum class SettingsFile : std::uint8_t { Defaults, LastUser, Profile1, Profile2, Profile3, Profile4 };
inline constexpr std::size_t kSettingsFileCount = 6;

// Every path, like the folder, lives in a buffer of this many characters, terminator included.
inline constexpr std::size_t kPathCapacity = 64;

class SettingsFiles {
public:
    explicit SettingsFiles(platform::System& system) : system_(system) {}

    // Builds the six paths from the program-files folder the platform reports ("\Program Files"
    // when it reports none). A path that would not fit its buffer is left empty rather than cut
    // into another path; reading or writing it fails.
    void buildPaths();
    // The full path; empty when it did not fit.
    const char16_t* path(SettingsFile file) const;

    // Reads exactly 118 bytes (a longer file gives its first 118) into the record; on any
    // failure the record keeps what it held.
    bool readSettingsFile(const char16_t* path, SettingsRecord& record);
    // Replaces the file with the record's 118 bytes.
    bool writeSettingsFile(const char16_t* path, const SettingsRecord& record);

private:
    using PathBuffer = std::array<char16_t, kPathCapacity>;

    platform::System& system_;
    std::array<PathBuffer, kSettingsFileCount> paths_{};
};

}  // namespace codewick::settings
