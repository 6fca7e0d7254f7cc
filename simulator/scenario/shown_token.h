#pragma once
// A token of a script line as a message names it.
#include <string>
#include <string_view>

namespace simulator {

// Quoted unless it is a quoted token already, bytes outside printable ASCII as \xHH, a long one
// cut after 60 bytes with "...".
std::string shownToken(std::string_view token);

}  // namespace simulator
