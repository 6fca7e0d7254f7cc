#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over sources of the default build
# (build/compile_commands.json; ./test --tidy builds it first), one file a core at a time
# (TALVIK_TIDY_JOBS sets another number). Prints each finding and fails when there is any.
#   tools/tidy.sh         what changed since the nearest tree known clean: the sources that differ
#                         from it (changed, added or left uncommitted), every source that includes
#                         a header that differs, every source whose compile command differs, and
#                         the sources that read a generated header when anything else differs.
#                         The whole tree when .clang-tidy differs or no clean tree is known.
#   tools/tidy.sh --all   every source of the tree
#   tools/tidy.sh --list  names the sources the first form would check, and checks none
# A tree is known clean when it is a commit recorded by an earlier clean run on this machine (the
# set-up's folder TALVIK_TIDY_RECORD, else talvik-tidy in the user's cache folder, shared by
# every clone), or the commit named in tools/tidy-base. The nearest is the one whose tree
# differs from the working tree in the fewest files; it need not be an ancestor of HEAD, so a
# rebased or merged branch still compares against it. A clean run of a committed tree (nothing
# uncommitted) records HEAD with its compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

all=0
list=0
case ${1:-} in
  --all) all=1 ;;
  --list) list=1 ;;
  "") ;;
  *)
    echo "tidy: unknown argument '$1' (tools/tidy.sh [--all | --list])" >&2
    exit 2
    ;;
esac

if [[ ! -f build/compile_commands.json ]]; then
  echo "tidy: FAILED: no build/compile_commands.json; run ./test --tidy" >&2
  exit 1
fi
jobs=${TALVIK_TIDY_JOBS:-$(nproc)}
log=build/tidy.log

# clang-tidy's compile database from the build's (given with the clone it was made in). The
# precompiled headers are GCC's: clang-tidy reads every file without them, so a file that leans
# on one for an include is an error here; the warnings GCC is told to leave out beside them are
# GCC's false positives (tools/setup/pch.cmake), and clang's stay on. The tests compile several
# sources to a unit (TALVIK_UNITY, tools/setup/unity.cmake): each source of a unit gets the
# unit's command.
mkdir -p build/tidy
tidy_database() {
  local root=$2
  sed -E 's# -Winvalid-pch##g; s# -include [^ ]*/cmake_pch\.hxx##g
    s# -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread##g' "$1" | awk -v root="$root" '
    /^\{/ { entry = ""; unit = "" }
    /^ *"file": .*_units\/unit_[0-9]+\.cpp"/ { unit = $0; sub(/^ *"file": "/, "", unit); sub(/"$/, "", unit) }
    /^ *"(directory|command|file|output)": / { entry = entry $0 "\n" }
    /^\},?$/ {
      if (unit == "") { printf "%s{\n%s}", separator, entry; separator = ",\n"; next }
      while ((getline line < unit) > 0) {
        if (line !~ /^#include "/) continue
        member = line; sub(/^#include "/, "", member); sub(/"$/, "", member); member = root "/" member
        copy = entry
        gsub(unit, member, copy)
        printf "%s{\n%s}", separator, copy; separator = ",\n"
      }
      close(unit)
    }
    BEGIN { print "[" }
    END { print "\n]" }'
}
tidy_database build/compile_commands.json "$root" >build/tidy/compile_commands.json

# Sources of the repository only, not the build's generated files.
mapfile -t sources < <(grep -oE '"file": *"[^"]*\.cpp"' build/tidy/compile_commands.json |
  sed -E 's/^"file": *"(.*)"$/\1/' | grep "^$root/" | grep -vE "^$root/build" | sort -u)

record=${TALVIK_TIDY_RECORD:-${XDG_CACHE_HOME:-$HOME/.cache}/talvik-tidy}
mkdir -p "$record"

# Each source of a database (given with the clone it was made in) with its compile command, the
# clone's path written @ROOT@ so that another clone's commands compare equal: "file<TAB>command",
# sorted. The object written, the debug information, the optimisation and -pipe are no part of
# how a source is read and are left out.
commands_of() {
  awk -v root="$2" '
    /^ *"command": / { sub(/^ *"command": "/, ""); sub(/",?$/, ""); command = $0 }
    /^ *"file": / {
      sub(/^ *"file": "/, ""); sub(/",?$/, ""); file = $0
      n = split(command, word, " ")
      command = ""
      for (k = 1; k <= n; k++) {
        if (word[k] == "-o") { k++; continue }
        if (word[k] ~ /^-(g|O)/ || word[k] == "-pipe") continue
        command = command " " word[k]
      }
      line = file "\t" command
      while ((i = index(line, root)) > 0) line = substr(line, 1, i - 1) "@ROOT@" substr(line, i + length(root))
      print line
    }' "$1" | sort
}
commands_of build/tidy/compile_commands.json "$root" >build/tidy/commands.txt

# The compile commands of a clean tree not recorded here: its build files configured in a
# temporary folder (no build), into the record. Fails when they do not configure.
record_commands_of() {
  local tree status=0
  tree=$(mktemp -d)
  if git archive "$1" | tar -x -C "$tree" && (cd "$tree" && cmake --preset default >/dev/null 2>&1); then
    tidy_database "$tree/build/compile_commands.json" "$tree" >"$tree/tidy.json"
    commands_of "$tree/tidy.json" "$tree" >"$record/commands-$1"
  else
    status=1
  fi
  rm -rf "$tree"
  return $status
}

# The trees known clean: those recorded here, newest first, then tools/tidy-base; the nearest
# one in this clone becomes the base.
base=""
if ((!all)); then
  least=-1
  while IFS= read -r candidate; do
    [[ -n $candidate ]] && git cat-file -e "$candidate^{commit}" 2>/dev/null || continue
    count=$(git diff --name-only "$candidate" -- | wc -l)
    if ((least < 0 || count < least)); then
      least=$count
      base=$candidate
    fi
  done < <({
    [[ -f $record/clean ]] && tac "$record/clean" | head -20
    grep -vE '^(#|$)' tools/tidy-base | head -1
  })
  if [[ -z $base ]]; then
    echo "tidy: no tree known clean is in this clone; checking the whole tree"
    all=1
  fi
fi
if ((!all)); then
  mapfile -t changed < <({
    git diff --name-only "$base" --
    git ls-files --others --exclude-standard
  } | sort -u)
  if printf '%s\n' "${changed[@]}" | grep -qE '(^|/)\.clang-tidy$'; then
    echo "tidy: .clang-tidy differs from the clean tree ${base:0:12}; checking the whole tree"
    all=1
  fi
fi

if ((all)); then
  selected=("${sources[@]}")
  scope="the whole tree"
else
  declare -A wanted=()
  others=0
  : >build/tidy/headers.txt
  for path in "${changed[@]}"; do
    case $path in
      *.cpp) [[ -f $path ]] && wanted[$root/$path]=1 ;;
      *.h | *.hpp | *.inc) echo "$root/$path" >>build/tidy/headers.txt ;;
      *) others=1 ;;
    esac
  done
  # A source whose compile command differs from the one the clean tree was checked with (its
  # flags, defines or include folders changed); every one, when the command is not known and a
  # build file differs.
  if [[ ! -f $record/commands-$base ]] &&
    printf '%s\n' "${changed[@]}" | grep -qE '(^|/)(CMakeLists\.txt|[^/]*\.cmake|CMakePresets\.json)$'; then
    echo "tidy: the build files differ from the clean tree ${base:0:12}; configuring it for its compile commands"
    record_commands_of "$base" || rm -f "$record/commands-$base"
  fi
  if [[ -f $record/commands-$base ]]; then
    while IFS=$'\t' read -r file _; do
      wanted[${file//@ROOT@/$root}]=1
    done < <(comm -23 build/tidy/commands.txt "$record/commands-$base")
  elif printf '%s\n' "${changed[@]}" | grep -qE '(^|/)(CMakeLists\.txt|[^/]*\.cmake|CMakePresets\.json)$'; then
    echo "tidy: the build files differ from the clean tree ${base:0:12}, whose compile commands are not known; checking the whole tree"
    all=1
  fi
  # A header that differs is checked through every source that includes it (through every
  # source of a unit, where the tests compile several to one), and a generated
  # header (in build/) through every source that includes it whenever some other file differs
  # (its generator's input may be among them), as the build's dependency records (ninja's deps
  # log) list them: an object's first line is its source.
  while IFS= read -r file; do
    wanted[$file]=1
  done < <(ninja -C build -t deps | awk -v root="$root" -v others="$others" '
    function flush() {
      if (hit) for (file in sources) print file
      split("", sources); hit = 0; first = 1
    }
    BEGIN { first = 1 }
    FILENAME == ARGV[1] { header[$0] = 1; next }
    /^[^ \t].*: #deps/ { flush(); next }
    {
      sub(/^[ \t]+/, "")
      if ($0 == "") next
      # Paths are absolute, or relative to build/ (as ccache hands them to the compiler).
      if ($0 ~ /^\.\.\//) $0 = root "/" substr($0, 4)
      else if ($0 !~ /^\//) $0 = root "/build/" $0
      # An object'"'"'s source is its first line; a unit'"'"'s sources are the .cpp files it includes.
      if (first || $0 ~ /\.cpp$/) sources[$0] = 1
      first = 0
      if (($0 in header) || (others && index($0, root "/build/") == 1 && $0 ~ /\.(h|hpp|inc)$/ && $0 !~ /cmake_pch/))
        hit = 1
    }
    END { flush() }' build/tidy/headers.txt - | sort -u)
  if ((all)); then
    selected=("${sources[@]}")
    scope="the whole tree"
  else
    selected=()
    for file in "${sources[@]}"; do
      [[ -n ${wanted[$file]:-} ]] && selected+=("$file")
    done
    scope="what differs from the clean tree ${base:0:12}"
  fi
fi

# A committed tree found clean is recorded as known clean, with its compile commands; the record
# keeps the last 50.
record_clean() {
  [[ -z $(git status --porcelain) ]] || return 0
  local head
  head=$(git rev-parse HEAD)
  cp build/tidy/commands.txt "$record/commands-$head"
  { grep -vx "$head" "$record/clean" 2>/dev/null || true; echo "$head"; } | tail -50 >"$record/clean.new"
  mv "$record/clean.new" "$record/clean"
  for old in "$record"/commands-*; do
    grep -qx "${old##*/commands-}" "$record/clean" || rm -f "$old"
  done
  echo "tidy: recorded $(git rev-parse --short=12 HEAD) as clean in $record"
}

if ((list)); then
  echo "tidy: ${#selected[@]} of ${#sources[@]} sources to check ($scope)"
  printf '%s\n' "${selected[@]#"$root/"}"
  exit 0
fi
if ((${#selected[@]} == 0)); then
  echo "tidy: clean (no source to check: nothing differs from the clean tree ${base:0:12})"
  record_clean
  exit 0
fi
echo "tidy: checking ${#selected[@]} of ${#sources[@]} sources ($scope), $jobs at a time"

# One regular expression naming exactly the files chosen.
pattern="^($(printf '%s\n' "${selected[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|'))\$"
# The build's GCC-only warning switches mean nothing to clang; colours are taken off the log.
run-clang-tidy -quiet -p build/tidy -j "$jobs" -extra-arg=-Wno-unknown-warning-option "$pattern" 2>&1 |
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
if ((checked < ${#selected[@]})); then
  echo "tidy: FAILED: $checked files checked of ${#selected[@]} chosen (see $log)" >&2
  exit 1
fi
echo "tidy: clean ($checked files, $scope)"
record_clean
