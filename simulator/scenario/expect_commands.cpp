#include "simulator/scenario/expect_commands.h"

#include <cstdint>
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

namespace simulator {

namespace {

using sim::registry::RegistryRoot;

RegistryRoot rootOf(const ScenarioArgument& key) {
    return key.number == 0 ? RegistryRoot::kLocalMachine : RegistryRoot::kCurrentUser;
}

// The key and value as the script wrote them, for messages.
std::string valueName(const ScenarioStep& step) {
    return step.arguments[0].text + " \"" + step.arguments[1].text + "\"";
}

std::string count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

StepOutcome compareTyped(ScenarioContext& context, const std::string& wanted) {
    sim::hw::NotesApp* notes = context.handheld().notes();
    if (notes == nullptr) {
        return StepOutcome::failed("the handheld has no notes application");
    }
    const std::string& typed = notes->typedText();
    if (typed != wanted) {
        return StepOutcome::failed("expected typed " + host::text::quoteText(wanted) + ", found " +
                                   host::text::quoteText(typed));
    }
    return StepOutcome::ok("typed " + host::text::quoteText(typed));
}

// The first debug line that holds the text, or null.
const sim::machines::DebugLine* findDebug(ScenarioContext& context, const std::string& text) {
    for (const auto& line : context.handheld().debugLog().lines()) {
        if (debugLineText(line).find(text) != std::string::npos) {
            return &line;
        }
    }
    return nullptr;
}

sim::hw::ScanEngine* engineOf(ScenarioContext& context) {
    return context.handheld().scanEngine();
}

struct WireMatches {
    std::size_t packets = 0;
    std::size_t count = 0;
    std::string first;  // the first line that holds the text
};

WireMatches wireMatches(ScenarioContext& context, const std::string& text) {
    WireMatches matches;
    const sim::hw::SerialLine* line = context.handheld().serialLine();
    if (line == nullptr) {
        return matches;
    }
    const auto& trace = line->trace();
    matches.packets = trace.size();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string packet = sim::hw::SerialTrace::line(trace.packet(i));
        if (packet.find(text) != std::string::npos) {
            if (matches.count++ == 0) {
                matches.first = packet;
            }
        }
    }
    return matches;
}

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

constexpr BeepKind kBeepKinds[] = {
    {"asterisk", platform::kMbIconAsterisk},
    {"exclamation", platform::kMbIconExclamation},
    {"hand", platform::kMbIconHand},
    {"question", platform::kMbIconQuestion},
    {"simple", platform::kMbOk},
};

}  // namespace

StepOutcome expectTyped(ScenarioContext& context, const ScenarioStep& step) {
    return compareTyped(context, step.arguments[0].text);
}

StepOutcome expectTypedFile(ScenarioContext& context, const ScenarioStep& step) {
    const auto wanted = readHostFile(context.input(step.arguments[0].text));
    if (!wanted) {
        return StepOutcome::failed(wanted.error());
    }
    return compareTyped(context, *wanted);
}

StepOutcome expectKeyEvents(ScenarioContext& context, const ScenarioStep& step) {
    const std::size_t events = context.handheld().keyboardLog().events().size();
    if (events != step.arguments[0].number) {
        return StepOutcome::failed("expected " +
                                   count(step.arguments[0].number, "key event", "key events") +
                                   ", found " + std::to_string(events));
    }
    return StepOutcome::ok(count(events, "key event", "key events"));
}

StepOutcome expectDebug(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& text = step.arguments[0].text;
    if (const auto* line = findDebug(context, text)) {
        return StepOutcome::ok(debugLine(*line));
    }
    const auto& lines = context.handheld().debugLog().lines();
    return StepOutcome::failed("expected a debug line holding " + host::text::quoteText(text) +
                               ", found none in " + count(lines.size(), "line", "lines") +
                               (lines.empty() ? "" : "; the last: " + debugLine(lines.back())));
}

StepOutcome expectNoDebug(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& text = step.arguments[0].text;
    if (const auto* line = findDebug(context, text)) {
        return StepOutcome::failed("expected no debug line holding " + host::text::quoteText(text) +
                                   ", found " + debugLine(*line));
    }
    return StepOutcome::ok();
}

StepOutcome expectFileBytes(ScenarioContext& context, const ScenarioStep& step) {
    std::string bytes;
    const std::uint32_t read =
        readMachineFile(context.handheld().mountedFiles(), step.arguments[0].wide, &bytes);
    const std::string wanted = count(step.arguments[1].number, "byte", "bytes");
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
    if (context.handheld().mountedFiles().attributes(step.arguments[0].wide, &attributes) ==
        platform::kErrorSuccess) {
        return StepOutcome::failed("expected no " + step.arguments[0].text + ", found one");
    }
    return StepOutcome::ok();
}

StepOutcome expectRegistryDword(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    const auto value =
        context.handheld().registry().getValue(rootOf(key), key.wide, step.arguments[1].wide);
    const std::uint64_t wanted = step.arguments[2].number;
    const auto dword =
        context.handheld().registry().getDword(rootOf(key), key.wide, step.arguments[1].wide);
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
    if (context.handheld().registry().getValue(rootOf(key), key.wide, step.arguments[1].wide)) {
        return StepOutcome::failed("expected no value " + valueName(step) + ", found one");
    }
    return StepOutcome::ok();
}

StepOutcome expectRegistryKey(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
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
            const std::uint32_t found = (engine->*entry.read)();
            if (found != step.arguments[1].number) {
                return StepOutcome::failed("expected " + std::to_string(step.arguments[1].number) +
                                           " engine " + std::string(entry.name) + ", found " +
                                           std::to_string(found));
            }
            return StepOutcome::ok();
        }
    }
    return StepOutcome::failed("no such engine count: " + step.arguments[0].text);
}

StepOutcome expectWire(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
    if (matches.count == 0) {
        return StepOutcome::failed(
            "expected a wire trace line holding " + host::text::quoteText(step.arguments[0].text) +
            ", found none in " + count(matches.packets, "packet", "packets"));
    }
    return StepOutcome::ok(matches.first);
}

StepOutcome expectNoWire(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
    if (matches.count != 0) {
        return StepOutcome::failed("expected no wire trace line holding " +
                                   host::text::quoteText(step.arguments[0].text) + ", found " +
                                   matches.first);
    }
    return StepOutcome::ok();
}

StepOutcome expectWireTimes(ScenarioContext& context, const ScenarioStep& step) {
    const WireMatches matches = wireMatches(context, step.arguments[0].text);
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
    if (keys == nullptr || keys->presses().empty()) {
        return StepOutcome::failed("expected a key press that started " + step.arguments[0].text +
                                   ", found no key press");
    }
    const sim::hw::KeyPressRecord& press = keys->presses().back();
    const bool started = press.outcome == sim::hw::KeyPressOutcome::Started ||
                         press.outcome == sim::hw::KeyPressOutcome::ShellStarted;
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
    if (!records.empty()) {
        return StepOutcome::failed("expected no message box, found " +
                                   host::text::quoteText(host::text::utf8(records.front().text)));
    }
    return StepOutcome::ok();
}

StepOutcome expectBeeps(ScenarioContext& context, const ScenarioStep& step) {
    const std::string& kind = step.arguments[0].text;
    const auto& records = context.handheld().windows().beeps().records();
    std::size_t found = 0;
    for (const auto& record : records) {
        bool counted = kind == "any";
        for (const BeepKind& entry : kBeepKinds) {
            counted = counted || (entry.name == kind && entry.type == record.type);
        }
        found += counted ? 1 : 0;
    }
    const std::string what = kind == "any" ? "beeps" : kind + " beeps";
    if (found != step.arguments[1].number) {
        return StepOutcome::failed("expected " + std::to_string(step.arguments[1].number) + " " +
                                   what + ", found " + std::to_string(found));
    }
    return StepOutcome::ok();
}

}  // namespace simulator
