#pragma once
// A machine's records as the scenario language prints and saves them: debug lines as
// "<ms> <process>: <text>" (the line end the program wrote left off), in UTF-8; a program
// started as "started codewick (process 3)".
#include <string>
#include <string_view>

#include "sim/machines/debug_log.h"
#include "sim/machines/process.h"

namespace simulator {

// The text of a debug line without the "\r\n" or "\n" it ends in.
std::string debugLineText(const sim::machines::DebugLine& line);
std::string debugLine(const sim::machines::DebugLine& line);
// Every line, each ending in "\n".
std::string debugText(const sim::machines::DebugLog& log);
std::string startedText(const sim::machines::Process& process);

}  // namespace simulator
