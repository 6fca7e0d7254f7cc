#!/usr/bin/env bash
# Runs tools/check-program-includes.sh on small fake trees: a clean one must pass, and each case
# below adds one file that reaches the host, which the check must report at the right line.
#
# Usage: check_program_includes_test.sh REPOSITORY_ROOT
set -euo pipefail

checker="$1/tools/check-program-includes.sh"
source "$(dirname "$0")/fake_tree.sh"

# The clean tree: program files that talk about the host only in comments and texts, wait
# through the kernel and name their own members read and close; a non-source file and the
# simulated world, which may use the host freely.
mkdir -p "$tree/platform" "$tree/codewick/engine" "$tree/pressling" "$tree/sim/kernel"
cat >"$tree/codewick/engine/link.cpp" <<'EOF'
#include "platform/kernel.h"
#include "platform/debug.h"
#include <cstdint>
#include <string>

// Unlike std::thread, a program waits through the kernel: no sleep_for, fopen( or getenv here.
/* A block comment about std::mutex
   and std::chrono::milliseconds, over two lines. */
namespace codewick {

constexpr std::uint32_t kRate = 115'200;
const char16_t* const kText = u"std::thread, time(nullptr) and \"getenv\" // in a debug text";
const char16_t kQuote = u'"';
const char16_t kSlash = u'/'; /* std::atomic */ const int kAfter = 1;

std::uint32_t Link::read(platform::Kernel& kernel) {
    kernel.sleep(100);  // std::this_thread::sleep_for would hang the simulation
    return scanTime(0);
}
void Link::close() { Port::close(); }

}  // namespace codewick
EOF
cat >"$tree/pressling/pressling.h" <<'EOF'
#pragma once
#include "platform/system.h"
#include "platform/classlib/dialog.h"
// Runs as one simulated thread; see std::jthread for what it is not.
std::uint32_t presslingMain(platform::System& system);
EOF
printf 'std::thread is not for programs.\n' >"$tree/codewick/README.md"
printf '#include <thread>\n#include <mutex>\nstd::thread worker;\n' >"$tree/sim/kernel/host_thread.cpp"

if ! output=$("$checker" "$tree" 2>&1); then
    fail "the clean tree was refused:"$'\n'"$output"
elif [[ $output != "program folders reach the host only through platform/: 2 files checked" ]]; then
    fail "unexpected summary for the clean tree: $output"
fi

# One violation a case: the file to add, the line the check must name, and the file's text
# (printf %b escapes). Most put the violation on line 3, after two harmless lines.
ok=$'#include "platform/kernel.h"\\n// std::thread in a comment\\n'
cases=(
    "codewick/engine/a.cpp|3|${ok}#include <thread>"
    "codewick/engine/a.cpp|3|${ok}#include <mutex>"
    "codewick/engine/a.cpp|3|${ok}#include <shared_mutex>"
    "codewick/engine/a.cpp|3|${ok}#include <condition_variable>"
    "codewick/engine/a.cpp|3|${ok}#include <future>"
    "codewick/engine/a.cpp|3|${ok}#include <semaphore>"
    "codewick/engine/a.cpp|3|${ok}#include <atomic>"
    "codewick/engine/a.cpp|3|${ok}#include <chrono>"
    "codewick/engine/a.cpp|3|${ok}#include <ctime>"
    "codewick/engine/a.cpp|3|${ok}#include <time.h>"
    "codewick/engine/a.cpp|3|${ok}#include <fstream>"
    "codewick/engine/a.cpp|3|${ok}#include <filesystem>"
    "codewick/engine/a.cpp|3|${ok}#include <cstdio>"
    "codewick/engine/a.cpp|3|${ok}#include <stdio.h>"
    "codewick/engine/a.cpp|3|${ok}#  include <iostream>"
    "codewick/engine/a.cpp|3|${ok}#include <unistd.h>"
    "codewick/engine/a.cpp|3|${ok}#include <pthread.h>"
    "codewick/engine/a.cpp|3|${ok}#include <fcntl.h>"
    "codewick/engine/a.cpp|3|${ok}#include <sys/stat.h>"
    "codewick/engine/a.cpp|3|${ok}#include <termios.h>"
    "codewick/engine/a.cpp|3|${ok}#include <windows.h>"
    "pressling/a.cpp|3|${ok}    std::this_thread::yield();"
    "pressling/a.cpp|3|${ok}std::thread worker(run);"
    "pressling/a.cpp|3|${ok}std::jthread worker(run);"
    "pressling/a.cpp|3|${ok}std::mutex lock;"
    "pressling/a.cpp|3|${ok}std::lock_guard guard(lock);"
    "pressling/a.cpp|3|${ok}auto f = std::async(run);"
    "pressling/a.cpp|3|${ok}std::atomic<bool> stop{false};"
    "pressling/a.cpp|3|${ok}    clock.sleep_for(ms);"
    "pressling/a.cpp|3|${ok}    usleep(1000);"
    "infoquery/a.cc|3|${ok}auto t = std::chrono::steady_clock::now();"
    "infoquery/a.cc|3|${ok}auto now = time(nullptr);"
    "infoquery/a.cc|3|${ok}auto now = std::time(nullptr);"
    "infoquery/a.cc|3|${ok}int seed = std::random_device{}();"
    "lock/a.h|3|${ok}namespace fs = std::filesystem;"
    "lock/a.h|3|${ok}FILE* f = fopen(\"x\", \"rb\");"
    "lock/a.h|3|${ok}int fd = ::open(path, 0);"
    "lock/a.h|3|${ok}std::ifstream in(path);"
    "lock/a.h|3|${ok}std::ofstream out(path);"
    "lock/a.h|3|${ok}std::cout << 1;"
    "lock/a.h|3|${ok}    printf(\"%d\", 1);"
    "desktop/a.hpp|3|${ok}const char* home = getenv(\"HOME\");"
    "desktop/a.hpp|3|${ok}const char* home = std::getenv(\"HOME\");"
    # Code that follows a string holding //, a closed block comment and a character literal.
    "desktop/a.hpp|3|${ok}auto url = u\"http://x\"; std::thread t;"
    "desktop/a.hpp|3|${ok}/* ok */ std::mutex m;"
    "desktop/a.hpp|3|${ok}auto q = '\"'; std::mutex m;"
    # Code that follows a block comment over several lines.
    "desktop/a.hpp|4|/* std::thread\\n   still a comment\\n */\\nstd::thread t;"
)
expect_reported "${cases[@]}" -- "$checker" "$tree"

# A wrong root must not pass for want of program files.
status=0
"$checker" "$work/nowhere" >/dev/null 2>&1 || status=$?
if [[ $status -eq 0 ]]; then
    fail "a root without platform/ passed"
fi

finish "check-program-includes: the clean tree passes and every violation is reported"
