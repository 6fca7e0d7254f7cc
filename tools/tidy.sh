#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over sources of the default build
# (build/compile_commands.json; ./test --tidy builds it first), one file a core at a time
# (TALVIK_TIDY_JOBS sets another number). Prints each finding and fails when there is any.
#   tools/tidy.sh         what changed since the tidy base (tools/tidy-base, the commit at which
#                         the whole tree was last checked clean): the sources changed, added or
#                         left uncommitted since, and every source that includes a header that
#                         did. The whole tree when .clang-tidy changed or the base is not in
#                         this clone.
#   tools/tidy.sh --all   every source of the tree
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

all=0
case ${1:-} in
  --all) all=1 ;;
  "") ;;
  *)
    echo "tidy: unknown argument '$1' (tools/tidy.sh [--all])" >&2
    exit 2
    ;;
esac

if [[ ! -f build/compile_commands.json ]]; then
  echo "tidy: FAILED: no build/compile_commands.json; run ./test --tidy" >&2
  exit 1
fi
jobs=${TALVIK_TIDY_JOBS:-$(nproc)}
log=build/tidy.log

# The test programs' precompiled header is GCC's: clang-tidy reads every file without it, so a
# file that leans on it for an include is an error here.
mkdir -p build/tidy
sed -E 's# -Winvalid-pch##g; s# -include [^ ]*/cmake_pch\.hxx##g' build/compile_commands.json \
  >build/tidy/compile_commands.json

# Sources of the repository only, not the build's generated files.
mapfile -t sources < <(grep -oE '"file": *"[^"]*\.cpp"' build/tidy/compile_commands.json |
  sed -E 's/^"file": *"(.*)"$/\1/' | grep "^$root/" | grep -vE "^$root/build" | sort -u)

base=$(grep -vE '^(#|$)' tools/tidy-base | head -1)
if ((!all)) && ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "tidy: the tidy base $base is not in this clone; checking the whole tree"
  all=1
fi
if ((!all)); then
  mapfile -t changed < <({
    git diff --name-only "$base" --
    git ls-files --others --exclude-standard
  } | sort -u)
  if printf '%s\n' "${changed[@]}" | grep -qx '.clang-tidy'; then
    echo "tidy: .clang-tidy changed since the tidy base; checking the whole tree"
    all=1
  fi
fi

if ((all)); then
  selected=("${sources[@]}")
  scope="the whole tree"
else
  declare -A wanted=() headers=()
  for path in "${changed[@]}"; do
    case $path in
      *.cpp) [[ -f $path ]] && wanted[$root/$path]=1 ;;
      *.h) headers[$root/$path]=1 ;;
    esac
  done
  # A changed header is checked through every source that includes it, as the build's
  # dependency records (ninja's deps log) list them: an object's first line is its source.
  if ((${#headers[@]} > 0)); then
    source=""
    while IFS= read -r line; do
      if [[ $line =~ ^[^[:space:]].*:\ \#deps ]]; then
        source=""
        continue
      fi
      line=${line#"${line%%[![:space:]]*}"}
      [[ -z $line ]] && continue
      # Paths are absolute, or relative to build/ (as ccache hands them to the compiler).
      case $line in
        /*) ;;
        ../*) line=$root/${line#../} ;;
        *) line=$root/build/$line ;;
      esac
      if [[ -z $source ]]; then
        source=$line
      elif [[ -n ${headers[$line]:-} ]]; then
        wanted[$source]=1
      fi
    done < <(ninja -C build -t deps)
  fi
  selected=()
  for file in "${sources[@]}"; do
    [[ -n ${wanted[$file]:-} ]] && selected+=("$file")
  done
  scope="what changed since the tidy base ${base:0:12}"
fi

if ((${#selected[@]} == 0)); then
  echo "tidy: clean (no source to check: nothing changed since the tidy base ${base:0:12})"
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
if [[ $scope == "the whole tree" ]] && git diff --quiet HEAD -- && [[ -z $(git ls-files --others --exclude-standard) ]]; then
  echo "tidy: the whole tree at $(git rev-parse --short=12 HEAD) is clean; it may become the tidy base (tools/tidy-base)"
fi
