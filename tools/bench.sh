#!/usr/bin/env bash
# Runs the benchmark suite of the optimised build in build-bench/ (./test --bench builds it first) and prints its
# table: each figure beside its floor or target and what it leaves out, with the machine and its
# load. Google Benchmark's own report goes to build-bench/bench.log; arguments go to the suite
# (--benchmark_filter=Scan).
set -euo pipefail
cd "$(dirname "$0")/.."
suite=build-bench/bin/bench_suite
if [[ ! -x $suite ]]; then
  echo "bench: FAILED: $suite is missing; run ./test --bench" >&2
  exit 1
fi
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
# The figures of a shared machine move with its load: the table says what it was.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "bench: running the suite (a few minutes); its full report goes to build-bench/bench.log"
status=0
"$suite" "$@" >build-bench/bench.log 2>&1 || status=$?
sed -n '/^| figure/,$p' build-bench/bench.log
echo "load average (1, 5, 15 min): $load_before before the run, $(cut -d' ' -f1-3 /proc/loadavg) after"
if ((status != 0)); then
  echo "bench: FAILED: the suite ended with status $status (see build-bench/bench.log)" >&2
  exit 1
fi
