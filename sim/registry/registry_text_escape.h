#pragma once
// Quoted strings of the registry text format.
//
// A quoted string holds UTF-16 text written as UTF-8 between double quotes. Backslash escapes
// stand for what cannot appear raw: \\ \" \n \r \t, and \uXXXX (four hex digits) for any other
// control character and for a surrogate without its partner, which UTF-8 cannot carry. So every
// sequence of code units survives writing and reading unchanged.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/result.h"

namespace sim::registry {

void appendQuoted(std::string& out, std::u16string_view text);

// Reads the quoted string that starts at `line[*pos]` (a double quote) and moves `*pos` past its
// closing quote; on a fault, says what is wrong.
host::Result<std::u16string> readQuoted(std::string_view line, std::size_t* pos);

}  // namespace sim::registry
