/*
 * Starts the inspector under Wine and talks to it over two pipes, one command line out and one
 * JSON line back. The constructor wires the pipes to the child's standard input and output, and
 * call() does the whole exchange. The other methods build an argument list for call() and turn its
 * answer into a plain result. Bytes read past one answer wait in pending_ for the next call, so
 * commands go one at a time. The destructor ends the started programs through the same pipes
 * before closing them.
 */
#include "tests/win32/support/inspector_session.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace talvik::wine {

namespace {

// Counted from the moment the command is fully written; a wait asked of the inspector has to end
// within it too.
constexpr int kAnswerLimitMs = 60000;
constexpr char kInspector[] = "C:\\Inspector\\TalvikInspect.exe";

// The pointers lead into the strings themselves, so the vector must outlive the result and stay
// unchanged. The closing null is how posix_spawnp finds the end of both lists.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

InspectorSession::InspectorSession(const WineMachine& machine,
                                   const std::vector<std::string>& environment) {
    int in[2];
    int out[2];
    // Both pipes close on exec, so the child keeps just the copies that adddup2 makes as
    // descriptors 0 and 1; a duplicate does not inherit the flag.
    if (pipe2(in, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string log = (machine.state() / "inspector.log").string();
    // Errors go to a log rather than the answer pipe, where they would be read as JSON. Appending
    // keeps what earlier sessions on the same machine wrote.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> args = {"wine", kInspector, "serve"};
    std::vector<std::string> env = machine.environment(environment);
    auto argv = pointers(args);
    auto envp = pointers(env);
    pid_t pid = -1;
    // On failure pid_ stays -1, so running() is false and call() returns at once with code -1.
    if (posix_spawnp(&pid, "wine", &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while this process held out[1] open, read() would
    // never report end of file after the inspector died.
    close(in[0]);
    close(out[1]);
    toInspector_ = in[1];
    fromInspector_ = out[0];
}

InspectorSession::~InspectorSession() {
    // The order matters: the end commands need open pipes, and closing the input before waitpid
    // gives the inspector its end of input, without which the wait could block for good.
    if (pid_ > 0) {
        for (const std::uint32_t process : started_) {
            call({"end", std::to_string(process)});
        }
    }
    if (toInspector_ >= 0) {
        close(toInspector_);
    }
    if (fromInspector_ >= 0) {
        close(fromInspector_);
    }
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

// Arguments are joined by tabs and ended by a newline, with no escaping, so an argument must
// contain neither. An empty argument still keeps its place between two tabs. Each early return
// leaves the answer's code at -1.
InspectorSession::Answer InspectorSession::call(const std::vector<std::string>& arguments) {
    Answer answer;
    if (pid_ <= 0) {
        return answer;
    }
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += (i == 0 ? "" : "\t") + arguments[i];
    }
    line += '\n';
    // A pipe may take part of the line, so the rest is sent from where the last write stopped.
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = write(toInspector_, line.data() + sent, line.size() - sent);
        if (n <= 0) {
            return answer;
        }
        sent += static_cast<std::size_t>(n);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerLimitMs);
    for (;;) {
        // Buffered bytes are searched before waiting, since one read can bring more than a line or
        // less than one.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            const std::string reply = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            // The last argument turns parse exceptions off; malformed text gives a discarded value
            // and the call fails with -1.
            const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
            if (!parsed.is_discarded() && parsed.contains("code")) {
                answer.code = parsed["code"].get<int>();
                answer.json = parsed["answer"];
            }
            return answer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd wait{fromInspector_, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
            return answer;
        }
        char chunk[65536];
        const ssize_t n = read(fromInspector_, chunk, sizeof chunk);
        // Zero means the inspector has closed its output, so no answer can follow.
        if (n <= 0) {
            return answer;
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::uint32_t InspectorSession::start(const std::string& path, const std::string& arguments) {
    std::vector<std::string> command = {"start", path};
    if (!arguments.empty()) {
        command.push_back(arguments);
    }
    const Answer answer = call(command);
    if (answer.code != 0 || !answer.json.contains("process")) {
        return 0;
    }
    const auto process = answer.json["process"].get<std::uint32_t>();
    // Remembered so that the destructor can end it.
    started_.push_back(process);
    return process;
}

// The limit travels to the inspector, which does the waiting. shown is written on every path and
// must not be null; the JSON is null when no answer came.
nlohmann::json InspectorSession::waitWindow(const std::string& program, const std::string& text,
                                            std::uint32_t limitMs, bool* shown) {
    const Answer answer = call({"wait-window", program, text, std::to_string(limitMs)});
    *shown = answer.code == 0;
    return answer.json;
}

std::int64_t InspectorSession::waitExit(std::uint32_t process, std::uint32_t limitMs) {
    const Answer answer = call({"wait-exit", std::to_string(process), std::to_string(limitMs)});
    // A null exit code counts as no exit code, the same as a failed call.
    if (answer.code != 0 || !answer.json.contains("code") || answer.json["code"].is_null()) {
        return -1;
    }
    return answer.json["code"].get<std::int64_t>();
}

nlohmann::json InspectorSession::tree(const std::string& program) {
    std::vector<std::string> command = {"tree"};
    if (!program.empty()) {
        command.push_back(program);
    }
    return call(command).json;
}

// False covers a missing answer as well as a refusal, as in the other calls here that return bool.
bool InspectorSession::click(const std::string& program, int id) {
    return call({"click", program, std::to_string(id)}).code == 0;
}

nlohmann::json InspectorSession::registryKey(const std::string& root, const std::string& path) {
    return call({"reg-dump", root, path}).json;
}

bool InspectorSession::setValue(const std::string& root, const std::string& path,
                                const std::string& name, const std::string& type,
                                const std::string& value) {
    return call({"reg-set", root, path, name, type, value}).code == 0;
}

bool InspectorSession::deleteValue(const std::string& root, const std::string& path,
                                   const std::string& name) {
    return call({"reg-delete-value", root, path, name}).code == 0;
}

bool InspectorSession::deleteKey(const std::string& root, const std::string& path) {
    return call({"reg-delete-key", root, path}).code == 0;
}

bool InspectorSession::screenshot(const std::string& windowsPath) {
    return call({"screenshot", windowsPath}).code == 0;
}

}  // namespace talvik::wine
