#pragma once
// Runs a scenario script headless on a fresh simulation and prints its transcript: every command
// echoed with the virtual time it began at, what it did, and for a failed one what was expected
// and what was found. The script ends at the first failed command.
//
// The whole script is parsed before anything runs, so a malformed line anywhere stops it at once
// with every such line named as "FILE:LINE: message". A simulated thread that crashes fails the
// command during which it crashed.
#include <filesystem>
#include <ostream>
#include <string_view>

namespace simulator {

// Exit codes of a run.
inline constexpr int kScenarioPassed = 0;
inline constexpr int kScenarioFailed = 1;     // a command or an expectation failed
inline constexpr int kScenarioMalformed = 2;  // the script cannot be read or has bad lines

class ScenarioRunner {
public:
    // The transcript goes to `out`, the messages about the script itself to `errors`. Files the
    // script saves go to `outputFolder`.
    ScenarioRunner(std::ostream& out, std::ostream& errors, std::filesystem::path outputFolder)
        : out_(out), errors_(errors), outputFolder_(std::move(outputFolder)) {}

    // The script in `file`; host files it reads are taken relative to the file's folder.
    int runFile(const std::filesystem::path& file);
    // A script given as text, named `name` in messages; host files it reads are taken relative
    // to `inputFolder`.
    int runText(std::string_view text, std::string_view name,
                const std::filesystem::path& inputFolder);

private:
    std::ostream& out_;
    std::ostream& errors_;
    std::filesystem::path outputFolder_;
};

}  // namespace simulator
