#pragma once
// The inspector (TalvikInspect.exe serve) running on a Wine machine for one test: one Wine
// process that answers the test's commands, so each look at the screen or the registry costs
// milliseconds rather than a Wine start. Every call waits for its answer at most a minute; a
// missing answer is a failed call (code -1), never a hang.
//
// Programs the test starts through it are ended when the session ends, unless they ended
// before.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/win32/support/wine_machine.h"

namespace talvik::wine {

class InspectorSession {
public:
    struct Answer {
        int code = -1;  // the inspector's: 0 done, 1 failed, 2 unknown, 3 a wait ran out
        nlohmann::json json;
    };

    // `environment` adds variables for the inspector and the programs it starts
    // ("WINEDLLOVERRIDES=qxapi=d").
    explicit InspectorSession(const WineMachine& machine,
                              const std::vector<std::string>& environment = {});
    ~InspectorSession();
    InspectorSession(const InspectorSession&) = delete;
    InspectorSession& operator=(const InspectorSession&) = delete;

    bool running() const { return pid_ > 0; }
    Answer call(const std::vector<std::string>& arguments);

    // A program started, not waited for: its process id, 0 when it did not start.
    std::uint32_t start(const std::string& path, const std::string& arguments = {});
    // Until a visible window of `program` shows `text`: the screen, and whether it did.
    nlohmann::json waitWindow(const std::string& program, const std::string& text,
                              std::uint32_t limitMs, bool* shown);
    // Until the process ends: its exit code, or -1 when it did not end in time.
    std::int64_t waitExit(std::uint32_t process, std::uint32_t limitMs);
    nlohmann::json tree(const std::string& program = {});
    bool click(const std::string& program, int id);
    nlohmann::json registryKey(const std::string& root, const std::string& path);
    bool setValue(const std::string& root, const std::string& path, const std::string& name,
                  const std::string& type, const std::string& value);
    bool deleteValue(const std::string& root, const std::string& path, const std::string& name);
    bool deleteKey(const std::string& root, const std::string& path);
    // Saves the screen as a BMP file at a path of the machine's drive C:.
    bool screenshot(const std::string& windowsPath);

private:
    int pid_ = -1;
    int toInspector_ = -1;
    int fromInspector_ = -1;
    std::string pending_;
    std::vector<std::uint32_t> started_;
};

}  // namespace talvik::wine
