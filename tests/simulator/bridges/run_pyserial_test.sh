#!/usr/bin/env bash
# Runs pyserial_engine_line.py with Debian's python3 and python3-serial, installing the package
# first when it is missing. Exits 77, which CTest counts as skipped, only when it cannot be
# installed.
#   run_pyserial_test.sh TALVIK_SIM
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../tools/setup/ensure-deps.sh"
set +e
if ! talvik_ensure_pyserial </dev/null; then
  echo "pyserial test: SKIPPED: cannot install Debian's python3-serial"
  exit 77
fi
exec /usr/bin/python3 "$here/pyserial_engine_line.py" "$@"
