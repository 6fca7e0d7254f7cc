#pragma once
// The C escapes of a scenario's quoted texts: "ABC123\r", "\x1B[0m", "a\tb".
//
// Known escapes: \a \b \f \n \r \t \v \\ \" \' \?, octal \0 to \377 (one to three digits) and
// hexadecimal \xH or \xHH. A hexadecimal escape takes at most two digits, unlike C's, so that
// "\x41B" is "AB" and every byte can be written next to any other.
#include <string>
#include <string_view>

namespace simulator {

// Turns the text between the quotes into its bytes. False with the reason in `*error` for an
// unknown escape, an octal value above 0377, or "\x" without a digit.
bool decodeEscapes(std::string_view raw, std::string* bytes, std::string* error);
// The bytes as a quoted text that decodeEscapes reads back to the same bytes: printable ASCII as
// it is, \r \n \t \\ \" by name, every other byte as \xHH.
std::string quoteText(std::string_view bytes);
// A token of a script line for a message: quoted unless it is a quoted token already, bytes
// outside printable ASCII as \xHH, a long one cut after 60 bytes with "...".
std::string shownToken(std::string_view token);

}  // namespace simulator
