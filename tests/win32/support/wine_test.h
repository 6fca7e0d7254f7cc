#pragma once
// The base of the Windows programs' tests under Wine: the machine of this run and an inspector
// session on it, and the files of the machine's drive. A test binary runs on one machine (its
// CTest fixture); without one, its main reports the reason and CTest's skip code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/win32/support/inspector_session.h"
#include "tests/win32/support/wine_machine.h"

namespace talvik::wine {

class WineTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The inspector, made at the first use (or again with other variables for the programs).
    InspectorSession& inspector();
    void restartInspector(const std::vector<std::string>& environment);

    const WineMachine& machine() const { return *machine_; }
    // Writes a file on the machine's drive C:, folders included.
    static void writeFile(const std::filesystem::path& file,
                          const std::vector<std::uint8_t>& bytes);
    // A program's debug log beside it (DebugService), split into its lines with their "\r\n";
    // empty when there is none.
    std::vector<std::string> debugLines(const std::string& programPath) const;
    // Forgets a program's debug log before a run.
    void clearDebugLog(const std::string& programPath) const;
    // Saves the screen into the machine's state folder as NAME.bmp, for a person to look at.
    void saveScreen(const std::string& name);

private:
    std::optional<WineMachine> machine_;
    std::unique_ptr<InspectorSession> inspector_;
};

// The main of a test binary under Wine: 77 with the reason when no machine is there.
int runWineTests(int argc, char** argv);

}  // namespace talvik::wine
