/*
 * Matches script lines against the command table and yields steps or messages. Each pattern that
 * shares the line's first word is tried in table order, and the first to take the whole line gives
 * the step. A failed try records how many pattern words it matched and what it wanted next, and
 * only the tries that got furthest shape the message. A bad line does not stop the parse, so one
 * pass gathers the steps and errors of the whole text. Steps point into the command table, which
 * must therefore outlive them.
 */
#include "simulator/scenario/scenario_parser.h"

#include <algorithm>

#include "simulator/scenario/argument_reader.h"
#include "simulator/scenario/line_cursor.h"
#include "simulator/scenario/shown_token.h"

namespace simulator {

namespace {

// How far one pattern got with a line, and why it stopped.
struct Attempt {
    // Mismatch means that the line has something other than the pattern's next word or argument,
    // Broken that an argument is malformed inside, and Trailing that the pattern is used up while
    // the line goes on.
    enum class Stop { Matched, Mismatch, Broken, Trailing };
    Stop stop = Stop::Matched;
    std::size_t progress = 0;  // pattern words matched
    // Mismatch: what the pattern would have taken next ("\"hold\"", "a duration ...").
    std::vector<std::string> wanted;
    std::string broken;     // Broken: the whole message
    std::string foundText;  // Mismatch, Trailing: the token the line had instead
    std::vector<ScenarioArgument> arguments;
    std::size_t end = 0;  // Matched: where the command ends in the line
};

// Walks the pattern word by word while the cursor moves along the line. For the pattern "key press
// <key> hold <duration>" and the line "key press 0 held 3s", three words match, so progress is 3,
// wanted holds "hold" in quotes and foundText is the token at "held".
Attempt attempt(std::string_view pattern, std::string_view line) {
    Attempt result;
    LineCursor cursor(line);
    std::size_t start = 0;
    while (start < pattern.size()) {
        std::size_t blank = pattern.find(' ', start);
        if (blank == std::string_view::npos) {
            blank = pattern.size();
        }
        const std::string_view word = pattern.substr(start, blank - start);
        // Pattern words are separated by exactly one blank; two in a row would give an empty word.
        // After the last word, start is one past the pattern's size, which ends the loop.
        start = blank + 1;
        if (isPlaceholder(word)) {
            auto argument = readArgument(word, cursor);
            if (!argument) {
                // The reader gives either a finished message, which makes the attempt Broken, or a
                // list of what would have fitted, which makes it a Mismatch.
                const ArgumentFailure& failure = argument.error();
                result.stop =
                    failure.broken.empty() ? Attempt::Stop::Mismatch : Attempt::Stop::Broken;
                result.wanted = failure.wanted;
                result.broken = failure.broken;
                result.foundText = std::string(cursor.nextTokenText());
                return result;
            }
            result.arguments.push_back(*std::move(argument));
        } else if (cursor.peekWord() == word) {
            cursor.takeWord();
        } else {
            result.stop = Attempt::Stop::Mismatch;
            result.wanted.push_back("\"" + std::string(word) + "\"");
            result.foundText = std::string(cursor.nextTokenText());
            return result;
        }
        // Reached only after a match, so a Trailing attempt carries the full word count of its
        // pattern.
        ++result.progress;
    }
    // Read before atEnd() is asked, so the stored end lies right after the last matched word
    // whatever that check does to the cursor.
    const std::size_t end = cursor.position();
    if (!cursor.atEnd()) {
        result.stop = Attempt::Stop::Trailing;
        result.foundText = std::string(cursor.nextTokenText());
        return result;
    }
    result.end = end;
    return result;
}

std::string firstWords(std::span<const ScenarioCommand> commands) {
    std::vector<std::string_view> words;
    for (const ScenarioCommand& command : commands) {
        // For a pattern of one word, find gives npos and substr then returns the whole pattern.
        const std::string_view word = command.pattern.substr(0, command.pattern.find(' '));
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    std::string out;
    for (const std::string_view word : words) {
        out += (out.empty() ? "" : ", ") + std::string(word);
    }
    return out;
}

// "a, b or c".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With three items, the second gets a comma and the third, being last, gets " or ". A
        // single item falls under the first case and stands alone.
        out += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    }
    return out;
}

// The message for a line no pattern took, from the attempts that got furthest: the message of an
// argument broken inside when there is one, otherwise everything those patterns would have
// taken next.
std::string explain(const std::vector<Attempt>& attempts) {
    // The first pass finds the greatest progress, the second merges the attempts that reached it.
    // With progress 1, 3 and 3, the first attempt adds nothing to the message.
    std::size_t furthest = 0;
    for (const Attempt& a : attempts) {
        furthest = std::max(furthest, a.progress);
    }
    std::vector<std::string> wanted;
    bool endWanted = false;
    std::string foundText;
    for (const Attempt& a : attempts) {
        if (a.progress != furthest) {
            continue;
        }
        // The first Broken attempt at this depth, in table order, decides the message, whatever
        // was gathered before it.
        if (a.stop == Attempt::Stop::Broken) {
            return a.broken;
        }
        foundText = a.foundText;
        endWanted = endWanted || a.stop == Attempt::Stop::Trailing;
        for (const std::string& word : a.wanted) {
            if (std::find(wanted.begin(), wanted.end(), word) == wanted.end()) {
                wanted.push_back(word);
            }
        }
    }
    // Empty when the furthest attempts all used up their patterns with text left on the line.
    if (wanted.empty()) {
        return "unexpected " + shownToken(foundText) + " after the command";
    }
    // One pattern was complete here while another wanted more, so stopping would have been right
    // too. Added last, it comes after the "or".
    if (endWanted) {
        wanted.push_back("the end of the line");
    }
    return "expected " + listed(wanted) +
           (foundText.empty() ? " at the end of the line" : ", found " + shownToken(foundText));
}

}  // namespace

// Table order matters only where two patterns accept the same line; the earlier one then wins.
host::Result<std::optional<ScenarioStep>> ScenarioParser::parseLine(std::string_view line,
                                                                    std::size_t number) const {
    LineCursor probe(line);
    if (probe.atEnd()) {
        return std::optional<ScenarioStep>();
    }
    // Only the patterns that begin with the line's first word can take it.
    const std::string_view first = probe.peekWord();
    std::vector<Attempt> attempts;
    for (const ScenarioCommand& command : commands_) {
        if (first.empty() || command.pattern.substr(0, command.pattern.find(' ')) != first) {
            continue;
        }
        Attempt a = attempt(command.pattern, line);
        if (a.stop == Attempt::Stop::Matched) {
            // The line has a first word by now, so begin is a valid index. For "  done  # x",
            // begin is 2 and a.end is 6, which keeps "done" as the source.
            const std::size_t begin = line.find_first_not_of(" \t");
            ScenarioStep parsed;
            parsed.command = &command;
            parsed.arguments = std::move(a.arguments);
            parsed.line = number;
            parsed.source = std::string(line.substr(begin, a.end - begin));
            return std::optional<ScenarioStep>(std::move(parsed));
        }
        attempts.push_back(std::move(a));
    }
    if (attempts.empty()) {
        return host::fail("unknown command " + shownToken(probe.nextTokenText()) +
                          "; commands begin with " + firstWords(commands_));
    }
    return host::fail(explain(attempts));
}

ParsedScenario ScenarioParser::parse(std::string_view text) const {
    ParsedScenario result;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line end. A text that does end in a newline gives no extra
        // empty line, since start then equals the size.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        // Counted for blank and comment lines too, so numbers start at 1 and agree with the
        // script's own lines.
        ++number;
        auto step = parseLine(line, number);
        if (!step) {
            result.errors.push_back({number, step.error()});
        } else if (step->has_value()) {
            result.steps.push_back(std::move(**step));
        }
    }
    return result;
}

}  // namespace simulator
