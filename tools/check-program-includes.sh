#!/usr/bin/env bash
# Checks that the programs reach the host only through the platform layer.
#
# Usage: check-program-includes.sh REPOSITORY_ROOT
#
# Every C and C++ source and header under the program folders (codewick/, pressling/,
# infoquery/, lock/, desktop/, those that exist) is scanned for includes of host threading,
# clock, file and system headers and for uses of the host's threads, locks, clocks, files and
# environment. A program runs as a simulated thread that may only block inside a platform call,
# and sees only the virtual clock and the machine's own files; anything else breaks the
# simulation's determinism or hangs it. Each finding is printed as file:line: text, and the
# check fails. Which of the tree's own folders a program may include (the platform layer, the
# agreements between programs, its own folder: never sim/) is tools/check-layers.sh's table.
#
# Comments and the contents of string and character literals are blanked before matching, so a
# comment or a debug text may name std::thread. Raw string literals are not understood.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 REPOSITORY_ROOT" >&2
    exit 2
fi
root=$1
# A wrong root would find no program files and pass; insist on seeing the platform layer.
if [[ ! -d "$root/platform" ]]; then
    echo "$0: $root does not look like the repository root (no platform/)" >&2
    exit 2
fi

program_folders=(codewick pressling infoquery lock desktop)

# Atomics are forbidden too. Only one simulated thread runs at a time and the baton passes only
# inside a platform call, which synchronises the host threads; so plain variables shared between a
# program's threads are already safe, and a read-modify-write between two platform calls cannot
# be interleaved. What an atomic would add is a way to wait without the kernel, a spin on a flag,
# which never gives up the baton: the thread that would set the flag never runs and the
# simulation hangs without even being reported as a deadlock. A program that needs to wait asks
# the kernel (an event, a critical section, a wait with a time-out).
forbidden=(
    # Host headers: threads and their locks, atomics, clocks, files and console, the system.
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](thread|mutex|shared_mutex|condition_variable|future|semaphore|latch|barrier|stop_token|atomic|stdatomic\.h|threads\.h|pthread\.h|chrono|ctime|time\.h|fstream|filesystem|cstdio|stdio\.h|iostream|print|csignal|signal\.h|unistd\.h|fcntl\.h|termios\.h|dirent\.h|dlfcn\.h|poll\.h|sched\.h|windows\.h|sys/[^>"]*|netinet/[^>"]*|arpa/[^>"]*)[>"]'
    # Host threads, locks and waits.
    'std::(this_thread|j?thread)\b'
    'std::(recursive_|timed_|recursive_timed_|shared_|shared_timed_)?mutex\b'
    'std::(lock_guard|unique_lock|scoped_lock|shared_lock|condition_variable(_any)?)\b'
    'std::(async|future|shared_future|promise|packaged_task)\b'
    'std::(counting_semaphore|binary_semaphore|latch|barrier|stop_token|stop_source)\b'
    'std::atomic(_ref|_flag)?\b'
    '\bpthread_[[:alnum:]_]+'
    '\b(sleep_for|sleep_until|usleep|nanosleep)\b'
    # Host clocks.
    'std::chrono\b'
    '\btime[[:space:]]*\([[:space:]]*(nullptr|NULL|0)[[:space:]]*\)'
    '\b(gettimeofday|clock_gettime|localtime|localtime_r|gmtime|gmtime_r|mktime)[[:space:]]*\('
    'std::clock\b'
    # Host files, console, libraries, processes and environment. A qualified name such as
    # File::open( is a program's own member and is not matched.
    '(^|[^[:alnum:]_])(std)?::(open|read|write|close|sleep|time|system|exit)[[:space:]]*\('
    'std::(basic_|w)?[io]?fstream\b'
    'std::filesystem\b'
    'std::w?(cout|cerr|clog|cin)\b'
    '\b(fopen|freopen|fdopen|popen|tmpfile|opendir|dlopen|dlsym|fork)[[:space:]]*\('
    '\b(printf|fprintf|puts|fputs|fgets|fread|fwrite|perror)[[:space:]]*\('
    '\b(secure_)?getenv\b'
    # Host entropy would make two runs of one scenario differ.
    'std::random_device\b'
)

# Comments and the insides of literals are blanked before matching (strip-comments.awk).
strip_comments="$(dirname "$0")/strip-comments.awk"

files=()
for folder in "${program_folders[@]}"; do
    [[ -d "$root/$folder" ]] || continue
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' \
        -o -name '*.hxx' -o -name '*.inc' -o -name '*.ipp' -o -name '*.c' -o -name '*.cc' \
        -o -name '*.cpp' -o -name '*.cxx' \) -print0 | sort -z)
done

patterns=()
for pattern in "${forbidden[@]}"; do
    patterns+=(-e "$pattern")
done

findings=0
for file in ${files[@]+"${files[@]}"}; do
    relative=${file#"$root"/}
    # grep prints line:match for each forbidden text; it finds none with status 1.
    while IFS= read -r hit; do
        echo "$relative:${hit%%:*}: ${hit#*:}"
        findings=$((findings + 1))
    done < <(awk -v printLines=1 -f "$strip_comments" "$file" | grep -noE "${patterns[@]}" || true)
done

if ((findings > 0)); then
    echo "program folders reach the host outside platform/: $findings findings" \
        "in ${#files[@]} files checked" >&2
    exit 1
fi
echo "program folders reach the host only through platform/: ${#files[@]} files checked"
