#pragma once
// Reads the argument a pattern's placeholder stands for ("<duration>", "<text>", "{on|off}")
// from a scenario line, checking it as it goes: a number in its range, a duration in whole
// microseconds, a text's escapes, a registry key's root, UTF-8 that a machine can store.
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"
#include "simulator/scenario/line_cursor.h"
#include "simulator/scenario/scenario_step.h"

namespace simulator {

// True for "<...>" and "{...}" pattern words.
bool isPlaceholder(std::string_view patternWord);
// Why an argument could not be read: the next token is not of its kind at all (the parser then
// lists what would have done), or it is but is broken inside (a bad escape, no closing quote).
struct ArgumentFailure {
    // Mismatch: what the placeholder takes, for "expected ...": "a duration such as 7s, ..." or,
    // for a choice, each word quoted.
    std::vector<std::string> wanted;
    // Broken inside: the whole message.
    std::string broken;
};

// Reads the argument at the cursor, or fails with why not.
host::Result<ScenarioArgument, ArgumentFailure> readArgument(std::string_view placeholder,
                                                             LineCursor& cursor);

}  // namespace simulator
