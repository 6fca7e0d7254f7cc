#!/usr/bin/env bash
# Checks the tree's layers against its table, tools/layers.txt: what each folder's sources
# include and what each folder's libraries link.
#
# Usage: check-layers.sh REPOSITORY_ROOT [LINK_LIST]
#
# Every C and C++ source under the root (hidden folders, build folders and node_modules aside) is
# read for its includes written from the root; each include of a folder the table names must be
# one its row allows. LINK_LIST is every library's direct links as the build writes them
# (tools/layers.cmake), one a line: "FROM_FOLDER FROM_LIBRARY TO_FOLDER TO_LIBRARY"; each must
# go to a folder the library's row allows. Without it only the includes are checked.
#
# Includes in angle brackets are judged alike, so <sim/x.h> is no way round the table.
# Findings are printed as file:line: text (a link's file is its library's CMakeLists.txt); the
# check fails on any, on a source no row covers, and on a known row that excuses nothing.
# Comments are blanked first (strip-comments.awk), so a comment may name any header.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 REPOSITORY_ROOT [LINK_LIST]" >&2
    exit 2
fi
root=${1%/}
links=${2:-}
table="$root/tools/layers.txt"
if [[ ! -f $table ]]; then
    echo "$0: $root has no tools/layers.txt" >&2
    exit 2
fi
if [[ -n $links && ! -f $links ]]; then
    echo "$0: no link list at $links (configure the build first)" >&2
    exit 2
fi

read -r -d '' check_program <<'AWK' || true
function fail(text) {
    print text
    findings++
}

# The row of the longest folder the path begins with; "" for none.
function rowFor(path,    folder, best) {
    best = ""
    for (folder in rows) {
        if (substr(path, 1, length(folder)) == folder && length(folder) > length(best)) {
            best = folder
        }
    }
    return best
}

# An include is allowed by a folder the name begins with, by the very header, or by *.
function allowsInclude(row, name,    count, entries, i) {
    count = split(rows[row], entries, " ")
    for (i = 1; i <= count; i++) {
        if (entries[i] == "*" || entries[i] == name) return 1
        if (entries[i] ~ /\/$/ && substr(name, 1, length(entries[i])) == entries[i]) return 1
    }
    return 0
}

# A link is allowed to the libraries of a folder the row allows, or of the folder of a header
# it allows.
function allowsLink(row, folder,    count, entries, i) {
    count = split(rows[row], entries, " ")
    for (i = 1; i <= count; i++) {
        if (entries[i] == "*") return 1
        if (entries[i] ~ /\/$/ && substr(folder, 1, length(entries[i])) == entries[i]) return 1
        if (entries[i] !~ /\/$/ && substr(entries[i], 1, length(folder)) == folder) return 1
    }
    return 0
}

FILENAME == table {
    if ($0 ~ /^[ \t]*(#|$)/) next
    if ($1 == "known" && NF == 4 && ($2 == "include" || $2 == "link")) {
        known[$2 " " $3 " " $4] = 0
        next
    }
    if ($1 !~ /\/$/ || NF < 2) {
        fail("tools/layers.txt:" FNR ": not a row (a folder ending in / and what it may reach): " $0)
        next
    }
    rows[$1] = $0
    sub(/^[^ \t]+[ \t]+/, "", rows[$1])
    # Includes of every folder the table names are judged, be it a row or only an entry.
    for (i = 1; i <= NF; i++) {
        top = $i
        sub(/\/.*/, "", top)
        if (top != "*") named[top] = 1
    }
    next
}

FILENAME == links {
    linksChecked++
    from = $1 "/"
    to = $3 "/"
    row = rowFor(from)
    if (row != "" && allowsLink(row, to)) next
    if (("link " $2 " " $4) in known) {
        known["link " $2 " " $4]++
        next
    }
    if (row == "") {
        fail(from "CMakeLists.txt: library " $2 " is in a folder no row of tools/layers.txt covers")
    } else {
        fail(from "CMakeLists.txt: library " $2 " links " $4 " (" to "); " row " may reach " rows[row])
    }
    next
}

FNR == 1 {
    path = substr(FILENAME, length(root) + 2)
    sources++
    row = rowFor(path)
    if (row == "") {
        fail(path ":1: no row of tools/layers.txt covers this file's folder")
        nextfile
    }
    if (rows[row] == "*") nextfile
}

# Only a line that may open a block comment, or one inside it, or an include needs stripping.
!inBlock && index($0, "/*") == 0 && $0 !~ /^[ \t]*#[ \t]*include/ { next }

{
    line = stripComments($0)
    if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) next
    name = line
    sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", name)
    sub(/[>"].*/, "", name)
    top = name
    sub(/\/.*/, "", top)
    if (!(top in named) || name == top) next
    includesChecked++
    if (allowsInclude(row, name)) next
    if (("include " path " " name) in known) {
        known["include " path " " name]++
        next
    }
    fail(path ":" FNR ": includes " name "; " row " may reach " rows[row])
}

END {
    excused = 0
    for (entry in known) {
        if (known[entry] > 0) {
            excused += known[entry]
        } else if (entry ~ /^include / || links != "") {
            fail("tools/layers.txt: known " entry " excuses nothing: delete the row")
        }
    }
    summary = sources " sources, " includesChecked + 0 " includes"
    if (links != "") summary = summary ", " linksChecked + 0 " links"
    if (excused > 0) summary = summary " (" excused " known exceptions)"
    if (findings > 0) {
        fflush()
        print "the layers are broken: " findings " findings in " summary " checked" > "/dev/stderr"
        exit 1
    }
    print "the layers hold: " summary " checked"
}
AWK

sources=()
while IFS= read -r -d '' file; do
    sources+=("$file")
done < <(find "$root" -mindepth 1 \( -path "$root/build*" -o -name '.*' -o -name node_modules \) \
    -prune -o -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' \
    -o -name '*.inc' -o -name '*.ipp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
    -o -name '*.cxx' \) -print0 | sort -z)

awk -v root="$root" -v table="$table" -v links="$links" \
    -f "$(dirname "$0")/strip-comments.awk" -f <(printf '%s\n' "$check_program") \
    "$table" ${links:+"$links"} ${sources[@]+"${sources[@]}"}
