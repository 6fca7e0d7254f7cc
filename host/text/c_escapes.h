#pragma once
// C escapes in quoted texts, as scenario scripts write bytes ("ABC123\r", "\x1B[0m", "a\tb")
// and transcripts show them.
//
// Known escapes: \a \b \f \n \r \t \v \\ \" \' \?, octal \0 to \377 (one to three digits) and
// hexadecimal \xH or \xHH. A hexadecimal escape takes at most two digits, unlike C's, so that
// "\x41B" is "AB" and every byte can be written next to any other.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.h"

namespace host::text {

// The bytes the text between the quotes stands for. Fails, saying why, on an unknown escape,
// an octal value above 0377, "\x" without a digit or a backslash at the end.
Result<std::string> decodeEscapes(std::string_view raw);
// The bytes as a quoted text that decodeEscapes reads back to the same bytes: printable ASCII
// as it is, \r \n \t \\ \" by name, every other byte as \xHH.
std::string quoteText(std::string_view bytes);
// "\xHH" with capital digits.
void appendByteEscape(std::string& out, std::uint8_t byte);

}  // namespace host::text
