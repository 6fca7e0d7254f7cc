#!/usr/bin/env bash
# Runs a Windows program on a Wine machine of this test run (wine_machine.sh) and gives back its
# exit code: 77 (CTest's skip) with the reason when the machine is not there.
#
#   run_in_wine.sh STATE_DIR 'C:\Inspector\test_win32_backend.exe' [ARGUMENTS...]
set -euo pipefail
state=${1:?state folder}
shift
if [[ ! -f $state/machine.env ]]; then
  echo "run_in_wine: skipped: no Wine machine in $state (its fixture was skipped: see win32_wine_*_up)"
  exit 77
fi
# shellcheck disable=SC1091
source "$state/machine.env"
export WINEPREFIX=$TALVIK_WINE_PREFIX DISPLAY=$TALVIK_WINE_DISPLAY WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cd "$WINEPREFIX/drive_c"
exec wine "$@" </dev/null
