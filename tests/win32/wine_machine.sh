#!/usr/bin/env bash
# One Wine machine for the Windows programs' tests, made once per test run (a CTest fixture):
#
#   wine_machine.sh up   MACHINE STATE_DIR PROGRAMS_DIR
#   wine_machine.sh down MACHINE STATE_DIR
#
# MACHINE is "handheld" (480 x 640 at 192 dots per inch) or "pc" (1024 x 768 at 96). "up" makes
# a fresh Wine prefix in STATE_DIR/prefix (never the user's ~/.wine), gives it the machine's
# screen (a Wine desktop of that size on an Xvfb of its own, on a display number Xvfb picks
# itself) and resolution, takes away the drive that shows the whole host file system, installs
# the machine's programs and libraries from PROGRAMS_DIR (build-windows/bin) where the machine
# keeps them, and leaves the prefix's wineserver running for the tests. The tests read
# STATE_DIR/machine.env. "down" ends that wineserver with the programs still running in the
# prefix, and the Xvfb, and removes the prefix; STATE_DIR keeps what the tests saved there.
#
# Exit code 77 (CTest's skip) when Wine or Xvfb is not installed or the Windows programs were not
# built, with the reason; 1 when the machine cannot be made.
set -euo pipefail

action=${1:?usage: wine_machine.sh up|down MACHINE STATE_DIR [PROGRAMS_DIR]}
machine=${2:?machine}
state=$(realpath -m "${3:?state folder}")

skip() {
  echo "wine_machine: skipped: $*"
  exit 77
}

fail() {
  echo "wine_machine: FAILED: $*" >&2
  exit 1
}

case $machine in
  handheld) width=480 height=640 dpi=192 ;;
  pc) width=1024 height=768 dpi=96 ;;
  *) fail "unknown machine $machine" ;;
esac

prefix=$state/prefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

down() {
  if [[ -f $state/machine.env ]]; then
    # shellcheck disable=SC1091
    source "$state/machine.env"
    if [[ -d $prefix ]] && command -v wineserver >/dev/null; then
      wineserver -k 2>/dev/null || true
      wineserver -w 2>/dev/null || true
    fi
    if [[ -n ${TALVIK_XVFB_PID:-} ]] && kill -0 "$TALVIK_XVFB_PID" 2>/dev/null; then
      kill "$TALVIK_XVFB_PID"
    fi
    rm -f "$state/machine.env"
  fi
  rm -rf "$prefix" "$state"/card.*
}

if [[ $action == down ]]; then
  down
  exit 0
fi
[[ $action == up ]] || fail "unknown action $action"
programs=${4:?programs folder}

command -v wine >/dev/null && command -v wineserver >/dev/null ||
  skip "Wine is not installed (tools/setup/ensure-deps.sh installs wine and wine64)"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
for file in Codewick.exe TalvikDesktop.exe TalvikInspect.exe QXAPI.dll RAPI.dll; do
  [[ -f $programs/$file ]] || skip "the Windows programs are not built ($programs/$file is missing; cmake --preset windows && cmake --build --preset windows)"
done

# What an earlier run left behind goes first.
down
mkdir -p "$state"

# The machine's screen: an Xvfb of its own, on the display number it picks and reports.
display_file=$(mktemp "$state/display.XXXXXX")
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 3>"$display_file" \
  </dev/null >"$state/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do
  [[ -s $display_file ]] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start (see $state/xvfb.log)"
  sleep 0.05
done
[[ -s $display_file ]] || fail "Xvfb reported no display"
display=:$(tr -d '\n' <"$display_file")
rm -f "$display_file"
export DISPLAY=$display
{
  echo "TALVIK_XVFB_PID=$xvfb"
  echo "TALVIK_WINE_DISPLAY=$display"
  echo "TALVIK_WINE_PREFIX=$prefix"
  echo "TALVIK_WINE_MACHINE=$machine"
  echo "TALVIK_WINE_DPI=$dpi"
} >"$state/machine.env"

# The prefix, its wineserver kept for the whole run. Nothing that stays running may hold this
# script's output open (CTest waits for it to close): the server and the programs Wine starts
# in the background write to the machine's log.
mkdir -p "$prefix"
wine_log=$state/wine.log
wineserver -p </dev/null >>"$wine_log" 2>&1
wine wineboot -i </dev/null >>"$wine_log" 2>&1 || fail "wineboot failed (see $wine_log)"

# The machine's resolution and screen, no crash dialogs, and no drive onto the host's files.
cat >"$prefix/drive_c/machine.reg" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="${width}x${height}"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]
"e:"="floppy"
EOF
wine regedit /S 'C:\machine.reg' </dev/null >>"$wine_log" 2>&1 ||
  fail "the machine's settings could not be written into the registry"
rm -f "$prefix/drive_c/machine.reg"
rm -f "$prefix/dosdevices/z:"
# The handheld's memory card: drive E:, a removable drive on a folder of the state folder whose
# volume is labelled as the card's store ("SD Memory Card"). Both are there from the start: Wine
# learns its drives and their labels when its mount manager starts.
if [[ $machine == handheld ]]; then
  card=$(mktemp -d "$state/card.XXXXXX")
  printf 'SD Memory Card' >"$card/.windows-label"
  ln -s "$card" "$prefix/dosdevices/e:"
  echo "TALVIK_WINE_CARD=$card" >>"$state/machine.env"
fi

# Wine starts again on the finished prefix, its mount manager then knowing the machine's drives.
wineserver -k </dev/null >>"$wine_log" 2>&1 || true
wineserver -w </dev/null >>"$wine_log" 2>&1 || true
wineserver -p </dev/null >>"$wine_log" 2>&1

# The machine's programs where it keeps them.
drive=$prefix/drive_c
install_into() {
  local folder=$1
  shift
  mkdir -p "$folder"
  for file in "$@"; do
    cp "$programs/$file" "$folder/"
  done
}
install_into "$drive/Inspector" TalvikInspect.exe TalvikInspectHook.dll TalvikBackendCheck.exe \
  TalvikTypeTarget.exe
# The backend's own tests, where the build has them (GoogleTest's sources were there).
if [[ -f $programs/test_win32_backend.exe ]]; then
  install_into "$drive/Inspector" test_win32_backend.exe
fi
case $machine in
  handheld)
    install_into "$drive/windows/system32" QXAPI.dll
    install_into "$drive/windows" Pressling.exe
    install_into "$drive/Program Files/Codewick" Codewick.exe
    install_into "$drive" TalvikInfoQuery.exe TalvikLock.exe
    ;;
  pc)
    install_into "$drive/windows/system32" RAPI.dll
    install_into "$drive/Program Files/TalvikDesktop" TalvikDesktop.exe OSStringENU.dll \
      OSStringDEU.dll TalvikInfoQuery.exe TalvikLock.exe
    ;;
esac

# The desktop comes up with the first program; the tests then find it there.
wine 'C:\Inspector\TalvikInspect.exe' tree </dev/null >>"$wine_log" 2>&1 ||
  fail "the inspector does not run (see $wine_log)"
echo "wine_machine: $machine up on $display ($prefix)"
