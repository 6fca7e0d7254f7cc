#!/usr/bin/env bash
# ./run called from a folder of the user's own: a scenario script named relative to that folder
# is found there, and the files a script or the demo saves land there, never in the
# repository; the transcript on standard output is the simulator's alone.
#   run_script_test.sh REPOSITORY
set -euo pipefail
repo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/talvik-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "run_script_test: FAILED: $*" >&2
  exit 1
}

mkdir "$work/scripts"
printf 'save registry run_test_registry.txt\n' >"$work/scripts/tour.scenario"
cd "$work"
"$repo/run" script scripts/tour.scenario >transcript.txt || fail "the script did not pass"
[[ $(head -n 1 transcript.txt) == "scenario scripts/tour.scenario" ]] ||
  fail "the transcript does not start with the script: $(head -n 1 transcript.txt)"
[[ -s run_test_registry.txt ]] || fail "the saved file is not in the caller's folder"
[[ ! -e $repo/run_test_registry.txt ]] || fail "the saved file went to the repository"

"$repo/run" demo >/dev/null || fail "the demo did not pass"
[[ -s demo_handheld.png ]] || fail "the demo's pictures are not in the caller's folder"
[[ ! -e $repo/demo_handheld.png ]] || fail "the demo's pictures went to the repository"
echo "run_script_test: passed"
