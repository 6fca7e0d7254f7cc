#!/usr/bin/env bash
# Runs page_test.mjs, installing its browser (Debian's chromium) and playwright-core (npm) first
# when they are missing. Exits 77, which CTest counts as skipped, only when they cannot be
# installed.
#   run_page_test.sh TALVIK_SIM OUTPUT_DIR
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../tools/setup/ensure-deps.sh"
set +e
if ! talvik_ensure_browser </dev/null; then
  echo "browser test: SKIPPED: cannot install the browser (Debian's chromium and nodejs, playwright-core from npm)"
  exit 77
fi

exec node "$here/page_test.mjs" "$@"
