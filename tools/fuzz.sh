#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ for the given seconds each (default 60), one a core
# and at most four at a time (TALVIK_FUZZ_JOBS sets another number; more targets at once than
# cores would only share them, each running fewer inputs in its seconds), starting from its seed
# corpus in fuzz/corpus/<name>/ and the regressions in fuzz/regressions/<name>/. New inputs found
# go to build-fuzz/fuzz-work/<name>/corpus/, a crash to build-fuzz/fuzz-work/<name>/. Prints one
# line per target; fails when any target crashed.
#   tools/fuzz.sh [seconds] [name...]      (./test --fuzz builds the targets first)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
cores=$(nproc)
parallel=${TALVIK_FUZZ_JOBS:-$((cores < 4 ? cores : 4))}
bin=build-fuzz/fuzz
work=build-fuzz/fuzz-work

if [[ ! -d $bin ]]; then
  echo "fuzz: FAILED: no targets in $bin; build them with ./test --fuzz" >&2
  exit 1
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$bin"/fuzz_*; do
    [[ -x $exe ]] && targets+=("$(basename "$exe")")
  done
fi

# The most bytes one input may have, where a target needs more than libFuzzer's 4096: a scan's
# packets fill the 8096-byte decode area.
max_len() {
  case $1 in
    fuzz_decode_packets) echo 10000 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1 short=${1#fuzz_}
  local dir=$work/$name
  mkdir -p "$dir/corpus"
  local seeds=(fuzz/corpus/"$short")
  [[ -d fuzz/regressions/$short ]] && seeds+=(fuzz/regressions/"$short")
  "$bin/$name" "$dir/corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len="$(max_len "$name")" \
    -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/" \
    >"$dir/log.txt" 2>&1
}

declare -A pids=()
failed=0
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  run_one "$name" &
  pids[$name]=$!
done

printf '%-22s %8s %12s %10s %s\n' target seconds inputs corpus result
for name in "${targets[@]}"; do
  result=ok
  if ! wait "${pids[$name]}"; then
    result="CRASH: see $work/$name/log.txt"
    failed=1
  fi
  log=$work/$name/log.txt
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  corpus=$(find "$work/$name/corpus" -type f | wc -l)
  printf '%-22s %8s %12s %10s %s\n' "$name" "$seconds" "$runs" "$corpus" "$result"
done

if ((failed)); then
  echo "fuzz: FAILED: a target crashed. Put the crash-* input of its folder into" \
    "fuzz/regressions/<name>/ (replayed by every ./test), mend the fault, and run again." >&2
  exit 1
fi
