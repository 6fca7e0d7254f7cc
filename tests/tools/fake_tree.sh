# The tests of the tree's checks, sourced: a fake tree in a temporary folder (removed at the
# end), the failures counted, and the planting of one violation at a time.
#
#   tree, work       the fake tree and the folder holding it
#   fail TEXT        counts a failure and says it
#   put PATH TEXT    writes a file of the tree (printf %b escapes)
#   expect_reported CASE... -- COMMAND...
#                    for each "PATH|LINE|TEXT": plants the file, runs the command, which must
#                    exit with 1 and report PATH:LINE:, and takes the file away again
#   finish TEXT      exits with 1 after any failure, or says TEXT

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

put() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%b\n' "$2" >"$tree/$1"
}

expect_reported() {
    local cases=() entry path rest line status output
    while [[ $1 != -- ]]; do
        cases+=("$1")
        shift
    done
    shift
    for entry in "${cases[@]}"; do
        path=${entry%%|*}
        rest=${entry#*|}
        line=${rest%%|*}
        put "$path" "${rest#*|}"
        status=0
        output=$("$@" 2>&1) || status=$?
        if [[ $status -ne 1 ]]; then
            fail "$path ($(sed -n "${line}p" "$tree/$path")): status $status, expected 1"
        elif ! grep -qF "$path:$line:" <<<"$output"; then
            fail "$path ($(sed -n "${line}p" "$tree/$path")): not reported at line $line:"$'\n'"$output"
        fi
        rm "$tree/$path"
    done
}

finish() {
    if ((failures > 0)); then
        echo "$failures failures" >&2
        exit 1
    fi
    echo "$*"
}
