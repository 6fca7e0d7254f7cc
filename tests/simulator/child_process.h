#pragma once
// A program run as a person runs it from a shell: its standard output and error read as they
// come, signals sent to it, its end awaited. Every wait is bounded; a child still running when
// the object goes is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace talvik::testing {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {out_, err_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }

    // Reads until the standard output holds `text`, both streams close, or `limit` passes.
    bool awaitOutput(const std::string& text, std::chrono::milliseconds limit) {
        return readUntil([&] { return out_text_.find(text) != std::string::npos; }, limit);
    }
    // Reads both streams to their end and waits for the exit status; nothing when the child
    // was still running after `limit`.
    std::optional<int> awaitExit(std::chrono::milliseconds limit) {
        readUntil([] { return false; }, limit);
        if (!status_) {
            int status = 0;
            if (::waitpid(pid_, &status, out_ < 0 && err_ < 0 ? 0 : WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return status_;
    }

    const std::string& out() const { return out_text_; }
    const std::string& err() const { return err_text_; }

private:
    template <class Done>
    bool readUntil(Done done, std::chrono::milliseconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done() && (out_ >= 0 || err_ >= 0)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUp - std::chrono::steady_clock::now());
            pollfd wanted[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (left.count() <= 0 || ::poll(wanted, 2, static_cast<int>(left.count())) <= 0) {
                break;
            }
            drain(wanted[0], out_, out_text_);
            drain(wanted[1], err_, err_text_);
        }
        return done();
    }
    static void drain(const pollfd& polled, int& fd, std::string& text) {
        if (fd < 0 || polled.revents == 0) {
            return;
        }
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string out_text_;
    std::string err_text_;
    std::optional<int> status_;
};

}  // namespace talvik::testing
