# stripComments(line): the line with its comments and the insides of its string and character
# literals blanked, keeping the quotes, so a check can match code without matching what a
# comment or a text says. Include lines keep their quoted names. Line numbers stay right: a
# block comment over several lines leaves them empty (its state, inBlock, is reset at each
# file's first line). Raw string literals are not understood.
#
# Run with -v printLines=1 to print every line stripped; other checks call stripComments.

FNR == 1 { inBlock = 0 }

function stripComments(line,    out, quote, keep, word, n, i, c) {
    out = ""
    quote = ""
    keep = (line ~ /^[ \t]*#[ \t]*include/)
    word = ""
    n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (inBlock) {
            if (c == "*" && substr(line, i + 1, 1) == "/") { inBlock = 0; i++; out = out " " }
            continue
        }
        if (quote != "") {
            if (c == "\\") { if (keep) out = out substr(line, i, 2); i++; continue }
            if (c == quote) { quote = ""; out = out c; continue }
            if (keep) out = out c
            continue
        }
        if (c == "/" && substr(line, i + 1, 1) == "/") break
        if (c == "/" && substr(line, i + 1, 1) == "*") { inBlock = 1; i++; continue }
        # A quote inside a number is a digit separator (1'000'000), not a character literal.
        if (c == "'" && word ~ /^[0-9]/) { out = out c; continue }
        if (c == "\"" || c == "'") { quote = c; out = out c; word = ""; continue }
        if (c ~ /[A-Za-z0-9_]/) word = word c; else word = ""
        out = out c
    }
    return out
}

printLines { print stripComments($0) }
