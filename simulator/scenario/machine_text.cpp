/*
 * Formats debug lines and process starts as UTF-8 text; debugText builds on debugLine, which
 * builds on debugLineText, so a change to the line format reaches both single lines and the whole
 * log.
 */
#include "simulator/scenario/machine_text.h"

#include "host/text/utf.h"

namespace simulator {

std::string debugLineText(const sim::machines::DebugLine& line) {
    std::u16string_view text = line.text;
    if (text.ends_with(u"\n")) {
        text.remove_suffix(1);
    }
    // Tested after the "\n" is gone, since the "\r" of a "\r\n" pair is last only then. One of
    // each is removed at most, so "a\n\n" keeps a line end.
    if (text.ends_with(u"\r")) {
        text.remove_suffix(1);
    }
    return host::text::utf8(text);
}

std::string debugLine(const sim::machines::DebugLine& line) {
    return std::to_string(line.time / sim::kernel::kMicrosPerMilli) + " " + line.process + ": " +
           debugLineText(line);
}

std::string debugText(const sim::machines::DebugLog& log) {
    std::string out;
    for (const auto& line : log.lines()) {
        out += debugLine(line) + "\n";
    }
    return out;
}

std::string startedText(const sim::machines::Process& process) {
    return "started " + process.name() + " (process " + std::to_string(process.id()) + ")";
}

}  // namespace simulator
