/*
 * Checks the state and the recorded output of the virtual handheld against what a scenario line
 * expects. A handler takes its values from step.arguments in the order of the pattern's
 * placeholders, looks at one part of the machine and returns StepOutcome::ok, or
 * StepOutcome::failed with the reason. Typed text, debug output and wire trace come through
 * WholeTrace, whose missing() says why a part cannot be had; a check that depends on the whole
 * then fails instead of judging by the rest. Expected typed text is streamed through a ByteReader,
 * so a long host file need not be held in memory.
 */
#include "simulator/scenario/expect_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>

#include "host/text/c_escapes.h"
#include "host/text/utf.h"
#include "platform/windows.h"
#include "sim/fs/fs_name.h"
#include "sim/hw/keys/key_press_record.h"
#include "sim/registry/registry_store.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"
#include "simulator/scenario/whole_traces.h"

namespace simulator {

namespace {

using sim::registry::RegistryRoot;

// The numbers are those that readRegistryKey() stores, 0 for HKLM and 1 for HKCU. The argument
// must come from a <registry-key> placeholder; in other kinds `number` means something else.
RegistryRoot rootOf(const ScenarioArgument& key) {
    return key.number == 0 ? RegistryRoot::kLocalMachine : RegistryRoot::kCurrentUser;
}

// The key and value as the script wrote them, for messages.
std::string valueName(const ScenarioStep& step) {
    return step.arguments[0].text + " \"" + step.arguments[1].text + "\"";
}

// Zero takes the plural: 0 gives `0 bytes`, 1 gives `1 byte`.
std::string count(std::uint64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A text longer than this is named by its length in the transcript, not written out.
constexpr std::size_t kShownBytes = 1024;
// Bytes shown on each side of the first difference of two long texts.
constexpr std::size_t kNearBytes = 40;

// Reads the expected text a piece at a time: returns how many bytes it put in `out`, 0 at
// the end.
using ByteReader = std::function<std::size_t(char* out, std::size_t count)>;

// Filled by compareWhole(). With `read` true, an empty `difference` means the texts are equal to
// the last byte, and a difference equal to `typed` means that the expected text goes on where the
// typed one ended. `whole` is complete only while `typed` is at most kShownBytes, so that must be
// checked before it is shown.
struct TypedComparison {
    bool read = true;  // false when the typed text could not be read whole
    std::uint64_t typed = 0;
    std::optional<std::uint64_t> difference;  // where the texts first differ
    std::string typedNear;                    // from the difference on, a few bytes of each
    std::string wantedNear;
    std::string whole;  // the typed text while it is short enough to show
};

// The whole note against the expected bytes, read as the note's pieces come.
TypedComparison compareWhole(const WholeTrace& note, const ByteReader& wanted) {
    TypedComparison result;
    std::string buffer;
    result.read = note.pieces([&](std::string_view piece) {
        // Taken before the piece is counted, so it is the offset of the piece's first byte. If
        // 1000 bytes came before and the third byte of this piece differs, the difference is at
        // 1002.
        const std::uint64_t at = result.typed;
        result.typed += piece.size();
        // Stands before the early return below, so that a short text is shown in full even when it
        // differs near its start. Once the total passes the limit nothing more is added, since the
        // total only grows.
        if (result.typed <= kShownBytes) {
            result.whole.append(piece);
        }
        // After the first difference the pieces are still counted, because the message gives the
        // full typed length, but no longer compared.
        if (result.difference) {
            return;
        }
        buffer.resize(piece.size());
        std::size_t got = 0;
        // A reader may give fewer bytes than asked for, so it is asked again until the piece is
        // covered or it returns 0. Without the loop a short read would pass for a difference.
        while (got < piece.size()) {
            const std::size_t n = wanted(buffer.data() + got, piece.size() - got);
            if (n == 0) {
                break;
            }
            got += n;
        }
        // Only the first `got` bytes of the buffer are expected text. If that text ends inside the
        // piece, the search stops at `got`: with a piece of 10 bytes and 7 matching ones, i is 7,
        // which is below 10 and so a difference, with nothing in wantedNear.
        const auto mismatch = std::mismatch(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got),
                                            buffer.begin());
        const auto i = static_cast<std::size_t>(mismatch.first - piece.begin());
        if (i < piece.size()) {
            result.difference = at + i;
            result.typedNear = std::string(piece.substr(i, kNearBytes));
            // `got - i` keeps leftovers behind the expected text out of the excerpt. Both excerpts
            // also end with the piece, so they can be shorter than kNearBytes.
            result.wantedNear = buffer.substr(i, std::min(kNearBytes, got - i));
        }
    });
    if (result.read && !result.difference) {
        // The note ended: the expected text must end there too.
        buffer.resize(kNearBytes);
        // With `AB` typed and `ABC` expected, the pieces all match and this read returns 1: the
        // difference is at 2, wantedNear is `C` and typedNear stays empty.
        const std::size_t more = wanted(buffer.data(), buffer.size());
        if (more != 0) {
            result.difference = result.typed;
            result.wantedNear = buffer.substr(0, more);
        }
    }
    return result;
}

// `wanted` names the expected text in messages when it is too long to show ("the 601 bytes of
// long_barcode_typed.txt"); `wantedBytes` is its length.
StepOutcome compareTyped(ScenarioContext& context, const ByteReader& wanted,
                         std::uint64_t wantedBytes, const std::string& named) {
    if (context.handheld().notes() == nullptr) {
        return StepOutcome::failed("the handheld has no notes application");
    }
    const WholeTrace note = WholeTrace::typed(context);
    // Tested before comparing, because a note with a part missing would give wrong offsets and
    // could not prove the texts equal.
    if (!note.missing().empty()) {
        return StepOutcome::failed("cannot compare the whole typed text: " + note.missing());
    }
    const TypedComparison found = compareWhole(note, wanted);
    if (!found.read) {
        return StepOutcome::failed("cannot read the whole typed text back: " + note.missing());
    }
    // Both lengths count. A typed text of 10 bytes against a file of 5000 gets the long message,
    // since `named` then holds only the file's name and the excerpts must show what differs.
    const bool shortTexts = found.typed <= kShownBytes && wantedBytes <= kShownBytes;
    if (!found.difference) {
        return StepOutcome::ok(shortTexts ? "typed " + host::text::quoteText(found.whole)
                                          : "typed " + count(found.typed, "byte", "bytes") +
                                                " as expected");
    }
    if (shortTexts) {
        return StepOutcome::failed("expected typed " + named + ", found " +
                                   host::text::quoteText(found.whole));
    }
    return StepOutcome::failed("expected typed " + named + " (" +
                               count(wantedBytes, "byte", "bytes") + "), found " +
                               count(found.typed, "byte", "bytes") + " differing from byte " +
                               std::to_string(*found.difference) + " on: expected " +
                               host::text::quoteText(found.wantedNear) + "..., found " +
                               host::text::quoteText(found.typedNear) + "...");
}

// The whole debug output, a line at a time in the saved form ("<ms> <process>: <text>"): the
// first line whose text holds `text`, or nothing.
struct DebugSearch {
    std::string missing;  // why the whole output cannot be read, when it cannot
    // `lines` and `last` serve the message of a failed search: how much was searched and how the
    // output ended.
    std::uint64_t lines = 0;
    std::optional<std::string> found;
    std::string last;
};

// Goes through all the lines even after a hit, so that `lines` and `last` describe the whole
// output, while `found` keeps the first hit. Whether a gap in the output matters is left to the
// callers, because a hit settles the question and a miss does not.
DebugSearch findDebug(ScenarioContext& context, const std::string& text) {
    DebugSearch search;
    const WholeTrace debug = WholeTrace::debug(context);
    search.missing = debug.missing();
    debug.lines([&](std::string_view line) {
        ++search.lines;
        // The text is what follows the time and the process name.
        const std::size_t start = line.find(": ");
        const std::string_view body =
            start == std::string_view::npos ? line : line.substr(start + 2);
        // In `1200 codewick: ready` only `ready` is searched, so a search for `codewick` does not
        // hit this line, yet the stored line has the time and process too.
        if (!search.found && body.find(text) != std::string_view::npos) {
            search.found = std::string(line);
        }
        search.last = std::string(line);
    });
    return search;
}

// Null when the handheld has no scan engine, so callers must test the result before using it.
sim::hw::ScanEngine* engineOf(ScenarioContext& context) {
    return context.handheld().scanEngine();
}

struct WireMatches {
    std::string missing;  // why the whole trace cannot be read, when it cannot
    std::uint64_t packets = 0;
    std::uint64_t count = 0;
    std::string first;  // the first line that holds the text
};

// Searches the whole line, unlike findDebug(), so a text can match whatever the trace prints in
// front of the data. A line counts once, even if it holds the text twice.
WireMatches wireMatches(ScenarioContext& context, const std::string& text) {
    WireMatches matches;
    const WholeTrace wire = WholeTrace::wire(context);
    matches.missing = wire.missing();
    wire.lines([&](std::string_view line) {
        ++matches.packets;
        // The count goes up only when the text was found, because && skips the right side
        // otherwise. The old value is compared, so `first` is set by the first hit alone.
        if (line.find(text) != std::string_view::npos && matches.count++ == 0) {
            matches.first = std::string(line);
        }
    });
    return matches;
}

// Pairs a word of the pattern `{requests|decodes|noreads}` with the engine's function that reads
// the counter. The words must be spelled as in the pattern, as expectEngineCount() compares them
// exactly.
struct EngineCount {
    std::string_view name;
    std::uint32_t (sim::hw::ScanEngine::*read)() const;
};

constexpr EngineCount kEngineCounts[] = {
    {"requests", &sim::hw::ScanEngine::decodeRequests},
    {"decodes", &sim::hw::ScanEngine::decodes},
    {"noreads", &sim::hw::ScanEngine::noReads},
};

struct BeepKind {
    std::string_view name;
    std::uint32_t type;
};

// `any` has no row, because expectBeeps() answers it from the log's total.
constexpr BeepKind kBeepKinds[] = {
    {"asterisk", platform::kMbIconAsterisk},
    {"exclamation", platform::kMbIconExclamation},
    {"hand", platform::kMbIconHand},
    {"question", platform::kMbIconQuestion},
    {"simple", platform::kMbOk},
};

}  // namespace

StepOutcome expectTyped(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& wanted = step.arguments[0].text;
    // Kept outside the reader and captured by reference, so each call goes on where the last one
    // stopped. At the end, `at` equals the size and copy() returns 0, the end mark a ByteReader
    // needs; `at` cannot go beyond the size, where copy() would throw.
    std::size_t at = 0;
    const ByteReader reader = [&](char* out, std::size_t count) {
        const std::size_t n = wanted.copy(out, count, at);
        at += n;
        return n;
    };
    return compareTyped(context, reader, wanted.size(), host::text::quoteText(wanted));
}

StepOutcome expectTypedFile(ScenarioContext& context, const ScenarioStep& step) {
    const std::filesystem::path path = context.input(step.arguments[0].text);
    std::ifstream in(path, std::ios::binary);
    std::error_code sizeError;
    const std::uint64_t size = std::filesystem::file_size(path, sizeError);
    // The size is asked for with an error code, so a file that cannot be measured becomes a failed
    // step and not an exception. The size decides below how the file is named and goes into the
    // message.
    if (!in || sizeError) {
        return StepOutcome::failed("cannot read the host file " + path.string());
    }
    const ByteReader reader = [&](char* out, std::size_t count) {
        // A read that reaches the end of the file sets the stream's fail bit, yet gcount() still
        // tells how many bytes came. The next call then reads nothing and returns 0.
        in.read(out, static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in.gcount());
    };
    std::string named;
    // A short file is read a second time, whole, just to be quoted in the message; the comparison
    // takes its bytes from `in`. A file of 1024 bytes is still quoted, one of 1025 is named.
    if (size <= kShownBytes) {
        const auto wanted = readHostFile(path);
        if (!wanted) {
            return StepOutcome::failed(wanted.error());
        }
        named = host::text::quoteText(*wanted);
    } else {
        named = "the bytes of " + step.arguments[0].text;
    }
    StepOutcome outcome = compareTyped(context, reader, size, named);
    // To the comparison, a read error looks like an early end of the expected text. The stream's
    // state therefore overrides the outcome, whether it passed or failed.
    if (in.bad()) {
        return StepOutcome::failed("cannot read the host file " + path.string());
    }
    return outcome;
}

StepOutcome expectKeyEvents(ScenarioContext& context, const ScenarioStep& step) {
    // Compared with the log's total, so the script's number covers more than the events since the
    // last step.
    const std::uint64_t events = context.handheld().keyboardLog().total();
    if (events != step.arguments[0].number) {
        return StepOutcome::failed("expected " +
                                   count(step.arguments[0].number, "key event", "key events") +
                                   ", found " + std::to_string(events));
    }
    return StepOutcome::ok(count(events, "key event", "key events"));
}

StepOutcome expectDebug(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& text = step.arguments[0].text;
    const DebugSearch search = findDebug(context, text);
    if (search.found) {
        return StepOutcome::ok(*search.found);
    }
    // Comes after the test for a hit: a line that was found is proof enough, but without one the
    // text may stand in the part that is missing.
    if (!search.missing.empty()) {
        return StepOutcome::failed("cannot search the whole debug output: " + search.missing);
    }
    return StepOutcome::failed("expected a debug line holding " + host::text::quoteText(text) +
                               ", found none in " + count(search.lines, "line", "lines") +
                               (search.lines == 0 ? "" : "; the last: " + search.last));
}

StepOutcome expectNoDebug(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& text = step.arguments[0].text;
    const DebugSearch search = findDebug(context, text);
    if (search.found) {
        return StepOutcome::failed("expected no debug line holding " + host::text::quoteText(text) +
                                   ", found " + *search.found);
    }
    // Finding nothing in an incomplete output proves nothing, so the step fails here instead of
    // passing.
    if (!search.missing.empty()) {
        return StepOutcome::failed("cannot search the whole debug output: " + search.missing);
    }
    return StepOutcome::ok();
}

StepOutcome expectFileBytes(ScenarioContext& context, const ScenarioStep& step) {
    std::string bytes;
    const std::uint32_t read =
        readMachineFile(context.handheld().mountedFiles(), step.arguments[0].wide, &bytes);
    const std::string wanted = count(step.arguments[1].number, "byte", "bytes");
    // 0 is success. Other codes are all worded as no file, with the number in the message to tell
    // the causes apart.
    if (read != 0) {
        return StepOutcome::failed("expected " + step.arguments[0].text + " of " + wanted +
                                   ", found no file (error " + std::to_string(read) + ")");
    }
    if (bytes.size() != step.arguments[1].number) {
        return StepOutcome::failed("expected " + step.arguments[0].text + " of " + wanted +
                                   ", found " + count(bytes.size(), "byte", "bytes"));
    }
    return StepOutcome::ok(wanted);
}

StepOutcome expectFileSame(ScenarioContext& context, const ScenarioStep& step) {
    // The host file is read first, so a bad name in the script is reported as such and not as a
    // difference on the handheld.
    const auto host = readHostFile(context.input(step.arguments[1].text));
    if (!host) {
        return StepOutcome::failed(host.error());
    }
    const std::string& wanted = *host;
    std::string bytes;
    const std::uint32_t read =
        readMachineFile(context.handheld().mountedFiles(), step.arguments[0].wide, &bytes);
    if (read != 0) {
        return StepOutcome::failed("expected " + step.arguments[0].text +
                                   ", found no file (error " + std::to_string(read) + ")");
    }
    if (bytes != wanted) {
        std::size_t at = 0;
        // Stops at the first unequal byte or at the end of the shorter text: `abcd` against `abXd`
        // gives 2, and so does `ab` against `abc`. Both bounds must be tested before the bytes are
        // compared.
        while (at < bytes.size() && at < wanted.size() && bytes[at] == wanted[at]) {
            ++at;
        }
        return StepOutcome::failed("expected " + step.arguments[0].text + " to hold the " +
                                   count(wanted.size(), "byte", "bytes") + " of " +
                                   step.arguments[1].text + ", found " +
                                   count(bytes.size(), "byte", "bytes") + " differing from byte " +
                                   std::to_string(at) + " on");
    }
    return StepOutcome::ok(count(bytes.size(), "byte", "bytes") + " as in " +
                           step.arguments[1].text);
}

StepOutcome expectNoFile(ScenarioContext& context, const ScenarioStep& step) {
    std::uint32_t attributes = platform::kInvalidFileAttributes;
    // The attributes themselves are not used; the lookup succeeding is what says that the path
    // exists. A failure of whatever kind counts as no file.
    if (context.handheld().mountedFiles().attributes(step.arguments[0].wide, &attributes) ==
        platform::kErrorSuccess) {
        return StepOutcome::failed("expected no " + step.arguments[0].text + ", found one");
    }
    return StepOutcome::ok();
}

StepOutcome expectRegistryDword(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    // Fetched for the message alone. It tells an absent value from one that getDword() could not
    // give, whose type and size are then shown.
    const auto value =
        context.handheld().registry().getValue(rootOf(key), key.wide, step.arguments[1].wide);
    const std::uint64_t wanted = step.arguments[2].number;
    const auto dword =
        context.handheld().registry().getDword(rootOf(key), key.wide, step.arguments[1].wide);
    // Both sides fit in 32 bits, as the <dword> placeholder takes at most 0xFFFFFFFF, so the wider
    // `wanted` compares exactly.
    if (!dword || *dword != wanted) {
        const std::string found = !value ? "no such value"
                                  : dword
                                      ? "the double word " + std::to_string(*dword)
                                      : "a value of type " + std::to_string(value->type) +
                                            " with " + count(value->data.size(), "byte", "bytes");
        return StepOutcome::failed("expected " + valueName(step) + " to be the double word " +
                                   std::to_string(wanted) + ", found " + found);
    }
    return StepOutcome::ok();
}

StepOutcome expectRegistryString(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    const auto value =
        context.handheld().registry().getValue(rootOf(key), key.wide, step.arguments[1].wide);
    const auto text =
        context.handheld().registry().getString(rootOf(key), key.wide, step.arguments[1].wide);
    // Compared as UTF-16, unit by unit, so a difference in case alone fails the step. The UTF-8
    // forms are used only in the message.
    if (!text || *text != step.arguments[2].wide) {
        const std::string found = !value ? "no such value"
                                  : text
                                      ? "the string \"" + host::text::utf8(*text) + "\""
                                      : "a value of type " + std::to_string(value->type) +
                                            " with " + count(value->data.size(), "byte", "bytes");
        return StepOutcome::failed("expected " + valueName(step) + " to be the string \"" +
                                   step.arguments[2].text + "\", found " + found);
    }
    return StepOutcome::ok();
}

StepOutcome expectNoRegistryValue(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    // A value of whatever type counts as present, since neither its type nor its data is looked
    // at.
    if (context.handheld().registry().getValue(rootOf(key), key.wide, step.arguments[1].wide)) {
        return StepOutcome::failed("expected no value " + valueName(step) + ", found one");
    }
    return StepOutcome::ok();
}

StepOutcome expectRegistryKey(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    // An empty `wide` stands for the root itself, which is what a bare `HKLM` in the script
    // leaves.
    if (!context.handheld().registry().keyExists(rootOf(key), key.wide)) {
        return StepOutcome::failed("expected the key " + key.text + ", found none");
    }
    return StepOutcome::ok();
}

StepOutcome expectNoRegistryKey(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    if (context.handheld().registry().keyExists(rootOf(key), key.wide)) {
        return StepOutcome::failed("expected no key " + key.text + ", found one");
    }
    return StepOutcome::ok();
}

StepOutcome expectEngineAiming(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::ScanEngine* engine = engineOf(context);
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    // The pattern's `{on|off}` lets only two words through, so a word other than `on` is `off`.
    const bool wanted = step.arguments[0].text == "on";
    if (engine->aiming() != wanted) {
        return StepOutcome::failed(std::string("expected the aiming pattern ") +
                                   (wanted ? "on" : "off") + ", found it " +
                                   (engine->aiming() ? "on" : "off"));
    }
    return StepOutcome::ok();
}

StepOutcome expectEngineCount(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::ScanEngine* engine = engineOf(context);
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    for (const EngineCount& entry : kEngineCounts) {
        if (entry.name == step.arguments[0].text) {
            // The parentheses are needed: a call binds tighter than `->*`, so without them the
            // member pointer itself would be called.
            const std::uint32_t found = (engine->*entry.read)();
            if (found != step.arguments[1].number) {
                return StepOutcome::failed("expected " + std::to_string(step.arguments[1].number) +
                                           " engine " + std::string(entry.name) + ", found " +
                                           std::to_string(found));
            }
            return StepOutcome::ok();
        }
    }
    // Reached only if the pattern offers a word that has no row in kEngineCounts.
    return StepOutcome::failed("no such engine count: " + step.arguments[0].text);
}

StepOutcome expectWire(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
    // A missing part matters only when no line matched, because one matching line already fulfils
    // the expectation.
    if (!matches.missing.empty() && matches.count == 0) {
        return StepOutcome::failed("cannot search the whole wire trace: " + matches.missing);
    }
    if (matches.count == 0) {
        return StepOutcome::failed(
            "expected a wire trace line holding " + host::text::quoteText(step.arguments[0].text) +
            ", found none in " + count(matches.packets, "packet", "packets"));
    }
    return StepOutcome::ok(matches.first);
}

StepOutcome expectNoWire(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
    // Here a gap fails the step before the matches are looked at, since the text could stand in
    // the missing part.
    if (!matches.missing.empty()) {
        return StepOutcome::failed("cannot search the whole wire trace: " + matches.missing);
    }
    if (matches.count != 0) {
        return StepOutcome::failed("expected no wire trace line holding " +
                                   host::text::quoteText(step.arguments[0].text) + ", found " +
                                   matches.first);
    }
    return StepOutcome::ok();
}

StepOutcome expectWireTimes(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
    // Counting in part of the trace gives only a lower limit: 2 lines found could be 3 in the
    // whole, so even an equal number would prove nothing.
    if (!matches.missing.empty()) {
        return StepOutcome::failed("cannot count in the whole wire trace: " + matches.missing);
    }
    if (matches.count != step.arguments[1].number) {
        return StepOutcome::failed(
            "expected " + count(step.arguments[1].number, "wire trace line", "wire trace lines") +
            " holding " + host::text::quoteText(step.arguments[0].text) + ", found " +
            std::to_string(matches.count));
    }
    return StepOutcome::ok(count(matches.count, "line", "lines"));
}

StepOutcome expectPressStarted(ScenarioContext& context, const ScenarioStep& step) {
    const sim::hw::KeyboardDriver* keys = context.handheld().keys();
    // Both tests must come before back(), which needs a driver and at least one recorded press.
    if (keys == nullptr || keys->presses().empty()) {
        return StepOutcome::failed("expected a key press that started " + step.arguments[0].text +
                                   ", found no key press");
    }
    // Only the latest press is judged. A program started by an earlier press does not fulfil the
    // expectation once another press has followed.
    const sim::hw::KeyPressRecord& press = keys->presses().back();
    const bool started = press.outcome == sim::hw::KeyPressOutcome::Started ||
                         press.outcome == sim::hw::KeyPressOutcome::ShellStarted;
    // `started` is tested first, so a program name recorded with a press that started nothing does
    // not count as a match.
    if (!started || !sim::fs::namesEqual(press.program, step.arguments[0].wide)) {
        return StepOutcome::failed("expected the last key press to start " +
                                   step.arguments[0].text + ", found " +
                                   (started ? "it started " + host::text::utf8(press.program)
                                            : std::string("it started nothing")));
    }
    return StepOutcome::ok();
}

StepOutcome expectMessage(ScenarioContext& context, const ScenarioStep& step) {
    const auto& records = context.handheld().windows().messageBoxes().records();
    const std::string& wanted = step.arguments[0].text;
    std::string shown;
    for (const auto& record : records) {
        const std::string text = host::text::utf8(record.text);
        // The whole text must be equal, not just a part of it as in expectDebug(). The texts
        // passed over are gathered in `shown`, so a failure lists what did appear.
        if (text == wanted) {
            return StepOutcome::ok("shown at " + std::to_string(record.time / 1000) + " ms by " +
                                   record.process);
        }
        shown += (shown.empty() ? "" : ", ") + host::text::quoteText(text);
    }
    return StepOutcome::failed("expected a message box " + host::text::quoteText(wanted) +
                               ", found " + (records.empty() ? std::string("none") : shown));
}

StepOutcome expectNoMessage(ScenarioContext& context, const ScenarioStep& /*step*/) {
    const auto& records = context.handheld().windows().messageBoxes().records();
    // One message box is enough to fail, whatever its text; the message quotes the front record
    // only.
    if (records.total() != 0) {
        return StepOutcome::failed("expected no message box, found " +
                                   host::text::quoteText(host::text::utf8(records.front().text)));
    }
    return StepOutcome::ok();
}

StepOutcome expectBeeps(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& kind = step.arguments[0].text;
    const sim::ui::BeepLog& beeps = context.handheld().windows().beeps();
    // `any` starts from the log's total and matches no row below, so the loop adds nothing to it.
    // A named kind starts from 0 and gets the count of its own row: with 2 asterisk and 1
    // exclamation beeps, `asterisk` gives 2 and `any` gives 3.
    std::uint64_t found = kind == "any" ? beeps.total() : 0;
    for (const BeepKind& entry : kBeepKinds) {
        found += entry.name == kind ? beeps.count(entry.type) : 0;
    }
    const std::string what = kind == "any" ? "beeps" : kind + " beeps";
    if (found != step.arguments[1].number) {
        return StepOutcome::failed("expected " + std::to_string(step.arguments[1].number) + " " +
                                   what + ", found " + std::to_string(found));
    }
    return StepOutcome::ok();
}

}  // namespace simulator
