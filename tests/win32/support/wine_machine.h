#pragma once
// A Wine machine of this test run, as the fixture script (tests/win32/wine_machine.sh) made it:
// its prefix, display and resolution, read from the machine.env in the folder that
// TALVIK_WINE_STATE names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvik::wine {

class WineMachine {
public:
    // The machine of this run; nullopt with the reason when there is none (Wine or the Windows
    // programs missing: the fixture skipped).
    static std::optional<WineMachine> fromEnvironment(std::string* reason);

    const std::filesystem::path& state() const { return state_; }
    const std::filesystem::path& prefix() const { return prefix_; }
    const std::string& display() const { return display_; }
    int dpi() const { return dpi_; }
    // The handheld's memory card: the folder behind drive E: (empty on the PC).
    const std::filesystem::path& cardFolder() const { return card_; }

    // The host file behind a path on the machine's drive C: ("C:\Program Files\Codewick").
    std::filesystem::path hostPath(std::string_view windowsPath) const;
    // The environment of a Wine process on this machine: this process's own, with the
    // machine's prefix and display and Wine's own messages off, and `extra` ("NAME=value").
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;

private:
    std::filesystem::path state_;
    std::filesystem::path prefix_;
    std::string display_;
    std::filesystem::path card_;
    int dpi_ = 96;
};

}  // namespace talvik::wine
