/*
 * Turns the name=value file in a state folder into a machine object, which then maps drive C:
 * paths onto host folders and builds the environment for processes on that machine. Nothing is
 * started here: a machine counts as present when the file opens and gives a prefix and a display.
 * On failure the text goes through `reason`, so that pointer must not be null.
 */
#include "tests/win32/support/wine_machine.h"

#include <cstdlib>
#include <fstream>
#include <map>

extern char** environ;

namespace talvik::wine {

namespace {

// The names the machine sets itself; the test process's own values of them are left out.
const char* const kMachineVariables[] = {"WINEPREFIX", "DISPLAY", "WINEDEBUG", "WINEDLLOVERRIDES"};

}  // namespace

std::optional<WineMachine> WineMachine::fromEnvironment(std::string* reason) {
    const char* state = std::getenv("TALVIK_WINE_STATE");
    if (state == nullptr || *state == '\0') {
        *reason = "TALVIK_WINE_STATE names no Wine machine (run the tests through CTest)";
        return std::nullopt;
    }
    std::ifstream env(std::filesystem::path(state) / "machine.env");
    if (!env) {
        *reason = std::string("no Wine machine in ") + state +
                  " (its fixture was skipped: see win32_wine_*_up)";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(env, line);) {
        // Split at the first '=', so a value may contain more of them: A=b=c gives A the value
        // b=c. Lines without one are dropped, and a repeated name keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    WineMachine machine;
    machine.state_ = state;
    machine.prefix_ = values["TALVIK_WINE_PREFIX"];
    machine.display_ = values["TALVIK_WINE_DISPLAY"];
    machine.dpi_ = std::atoi(values["TALVIK_WINE_DPI"].c_str());
    machine.card_ = values["TALVIK_WINE_CARD"];
    if (machine.prefix_.empty() || machine.display_.empty()) {
        *reason = std::string("the Wine machine in ") + state + " is incomplete";
        return std::nullopt;
    }
    return machine;
}

std::filesystem::path WineMachine::hostPath(std::string_view windowsPath) const {
    std::string path(windowsPath);
    if (path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':') {
        path.erase(0, 2);
    }
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // A leading slash would make the path absolute, and operator/ would then discard the prefix
    // and drive_c. "C:\Tools\a.txt" becomes "/Tools/a.txt" and then "Tools/a.txt".
    while (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    }
    return prefix_ / "drive_c" / path;
}

std::vector<std::string> WineMachine::environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool ours = false;
        for (const char* name : kMachineVariables) {
            // The '=' belongs to the compared text, so DISPLAY does not also catch a longer name
            // that starts with it.
            ours = ours || entry.rfind(std::string(name) + "=", 0) == 0;
        }
        if (!ours) {
            out.push_back(entry);
        }
    }
    std::string overrides = "WINEDLLOVERRIDES=mscoree,mshtml=";
    for (const std::string& entry : extra) {
        if (entry.rfind("WINEDLLOVERRIDES=", 0) == 0) {
            // 17 is the length of "WINEDLLOVERRIDES=". Only the value is joined on, so an extra
            // WINEDLLOVERRIDES=foo=n ends up as mscoree,mshtml=;foo=n in a single variable.
            overrides += ";" + entry.substr(17);
        } else {
            out.push_back(entry);
        }
    }
    out.push_back("WINEPREFIX=" + prefix_.string());
    out.push_back("DISPLAY=" + display_);
    out.push_back("WINEDEBUG=-all");
    out.push_back(overrides);
    return out;
}

}  // namespace talvik::wine
