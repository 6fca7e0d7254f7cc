#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of the default build
# (build/compile_commands.json; ./test --tidy builds it first), one file a core at a time
# (TALVIK_TIDY_JOBS sets another number). Prints each finding and fails when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [[ ! -f build/compile_commands.json ]]; then
  echo "tidy: FAILED: no build/compile_commands.json; run ./test --tidy" >&2
  exit 1
fi
jobs=${TALVIK_TIDY_JOBS:-$(nproc)}
log=build/tidy.log
# Sources of the repository only, not the build's generated files.
files="^$root/(?!build).*\\.cpp\$"
# The build's GCC-only warning switches mean nothing to clang; colours are taken off the log.
run-clang-tidy -quiet -p build -j "$jobs" -extra-arg=-Wno-unknown-warning-option "$files" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >"$log" || true

# A finding is "path:line:col: warning|error: text [check]"; those in files outside the
# repository's own do not count.
findings=$(grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): ' "$log" |
  grep -E "^$root/" | grep -vE "^$root/build" | sort -u || true)
checked=$(grep -c '^clang-tidy' "$log" || true)
if [[ -n $findings ]]; then
  echo "$findings"
  echo "tidy: FAILED: $(wc -l <<<"$findings") findings in $checked files (the full output is in $log)" >&2
  exit 1
fi
if grep -qE 'Error while processing|error: unable to' "$log"; then
  grep -E 'Error while processing|error: unable to' "$log" | head -20 >&2
  echo "tidy: FAILED: clang-tidy could not process some files (see $log)" >&2
  exit 1
fi
echo "tidy: clean ($checked files)"
