/*
 * Carries out the script commands that act on the handheld's scan engine, hardware keys, notes
 * application and message boxes. A handler fetches its device from the context, fails the step
 * with a text when the device is absent or refuses, and otherwise changes it and returns an ok
 * outcome. Handlers index step.arguments directly, so the caller must pass the number and kind of
 * arguments each one reads. The barcode, key hold and counted fault commands share the helpers
 * present, hold and setCountedFault; hold also runs the simulation.
 */
#include "simulator/scenario/input_commands.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "host/text/c_escapes.h"
#include "host/text/hex.h"
#include "host/text/utf.h"
#include "platform/messages.h"
#include "sim/hw/engine/engine_decode_transfer.h"
#include "sim/hw/engine/engine_faults.h"
#include "sim/hw/engine/engine_options.h"
#include "sim/hw/keys/key_press_record.h"
#include "sim/ui/driver/ui_actions.h"
#include "simulator/scenario/duration.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

// How long "key press N" holds the key: a quick tap, long enough for the scan thread to see
// the key held when the press wakes it.
constexpr sim::kernel::Micros kTapTime = sim::kernel::millis(100);

// Common end of both barcode commands. The data travels as bytes with an explicit length, so a
// zero byte inside it does not cut it short.
StepOutcome present(ScenarioContext& context, std::uint8_t codeType, std::string_view data) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()),
                                              data.size());
    // The engine answers only yes or no, so the failure text states both rules, code type and
    // length, next to the values that were given.
    if (!engine->presentBarcode(codeType, bytes)) {
        return StepOutcome::failed(
            "the engine takes no barcode of code type " + host::text::hexByte(codeType) + " with " +
            std::to_string(data.size()) + " bytes (known code types only, at most " +
            std::to_string(sim::hw::kMaxBarcodeData) + " bytes)");
    }
    return StepOutcome::ok("in front of the engine: code type " + host::text::hexByte(codeType) +
                           ", " + std::to_string(data.size()) + " bytes");
}

std::string pressText(const sim::hw::KeyPressRecord& record) {
    // There is no default case, so a compiler can warn when a new outcome has no text here. The
    // empty return after the switch serves values outside the enumeration.
    switch (record.outcome) {
        case sim::hw::KeyPressOutcome::Started:
            return "started " + host::text::utf8(record.program);
        case sim::hw::KeyPressOutcome::ShellStarted:
            return "the shell started " + host::text::utf8(record.program);
        case sim::hw::KeyPressOutcome::NoBinding:
            return "the key is bound to nothing";
        case sim::hw::KeyPressOutcome::StartFailed:
            return "could not start " + host::text::utf8(record.program) + " (error " +
                   std::to_string(record.error) + ")";
        case sim::hw::KeyPressOutcome::KeyboardDisabled:
            return "the keyboard is locked";
        case sim::hw::KeyPressOutcome::HandedOutside:
            return "handed to the key driver outside";
    }
    return {};
}

// What the driver made of the press just done, for the transcript.
std::string lastPress(sim::hw::KeyboardDriver& keys) {
    // With no press recorded the text is empty, so back is not asked of an empty list.
    return keys.presses().empty() ? std::string() : pressText(keys.presses().back());
}

// Presses a key and lets the whole hold pass before the step ends. The driver gets the duration
// first and the simulation then runs for that same duration; running first would spend the time
// with the key still up.
StepOutcome hold(ScenarioContext& context, std::uint32_t key, sim::kernel::Micros duration) {
    sim::hw::KeyboardDriver* keys = context.handheld().keys();
    if (keys == nullptr) {
        return StepOutcome::failed("the handheld has no hardware keys");
    }
    if (!keys->hold(key, duration)) {
        return StepOutcome::failed("key " + std::to_string(key) + " is down already");
    }
    // The index is taken before time passes, because other presses may be recorded during the run
    // and back would then give the wrong one. If this press is the fourth record, the index is 3.
    // This relies on a successful hold having added its record: on an empty list the subtraction
    // would wrap.
    const std::size_t press = keys->presses().size() - 1;
    context.simulation().runFor(duration);
    return StepOutcome::ok(pressText(keys->presses()[press]) + "; released at " +
                           formatTime(context.simulation().scheduler().now()));
}

// Ties a script word to a pointer to the counter it sets, so a new counted fault needs a row in
// the table below and no new branch.
struct CountedFault {
    std::string_view name;
    std::uint32_t sim::hw::EngineFaults::*count;
};

constexpr CountedFault kCountedFaults[] = {
    {"nak", &sim::hw::EngineFaults::nakCommands},
    {"wrong-opcode", &sim::hw::EngineFaults::wrongOpcodeCommands},
    {"silent", &sim::hw::EngineFaults::silentCommands},
    {"bad-checksum", &sim::hw::EngineFaults::corruptSends},
    {"cut-short", &sim::hw::EngineFaults::cutShortSends},
};

// The same scheme for faults that are either on or off; they are kept apart because the member
// pointer has another type.
struct FlagFault {
    std::string_view name;
    bool sim::hw::EngineFaults::*flag;
};

constexpr FlagFault kFlagFaults[] = {
    {"no-cts", &sim::hw::EngineFaults::neverRaiseCts},
    {"unexpected-packet", &sim::hw::EngineFaults::unexpectedPacketInNextDecode},
    {"never-wake", &sim::hw::EngineFaults::neverWake},
    {"ignore-rate", &sim::hw::EngineFaults::ignoreRateChange},
};

// The name must match exactly, case included. The count replaces the earlier one and is not added
// to it: "nak 2" followed by "nak 3" leaves nakCommands at 3.
StepOutcome setCountedFault(ScenarioContext& context, std::string_view name, std::uint32_t count) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    for (const CountedFault& fault : kCountedFaults) {
        if (fault.name == name) {
            engine->faults().*fault.count = count;
            return StepOutcome::ok();
        }
    }
    return StepOutcome::failed("no such engine fault: " + std::string(name));
}

}  // namespace

StepOutcome presentBarcode(ScenarioContext& context, const ScenarioStep& step) {
    return present(context, static_cast<std::uint8_t>(step.arguments[0].number),
                   step.arguments[1].text);
}

StepOutcome presentBarcodeFile(ScenarioContext& context, const ScenarioStep& step) {
    // The file is read in full before the engine is touched, so an unreadable one leaves the
    // barcode already in front of the engine where it is.
    const auto data = readHostFile(context.input(step.arguments[1].text));
    if (!data) {
        return StepOutcome::failed(data.error());
    }
    return present(context, static_cast<std::uint8_t>(step.arguments[0].number), *data);
}

StepOutcome presentNothing(ScenarioContext& context, const ScenarioStep& /*step*/) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    engine->removeBarcode();
    return StepOutcome::ok("nothing in front of the engine");
}

StepOutcome keyPress(ScenarioContext& context, const ScenarioStep& step) {
    return hold(context, static_cast<std::uint32_t>(step.arguments[0].number), kTapTime);
}

StepOutcome keyPressHold(ScenarioContext& context, const ScenarioStep& step) {
    // The second argument is passed on unconverted, so it must already be in microseconds: "3s"
    // has to arrive as 3000000.
    return hold(context, static_cast<std::uint32_t>(step.arguments[0].number),
                step.arguments[1].number);
}

// Leaves the key down. No time runs and no release is planned here, so a later step has to let the
// key go. The returned text describes the newest record, read straight after the press.
StepOutcome keyDown(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::KeyboardDriver* keys = context.handheld().keys();
    const auto key = static_cast<std::uint32_t>(step.arguments[0].number);
    if (keys == nullptr) {
        return StepOutcome::failed("the handheld has no hardware keys");
    }
    if (!keys->press(key)) {
        return StepOutcome::failed("key " + std::to_string(key) + " is down already");
    }
    return StepOutcome::ok(lastPress(*keys));
}

StepOutcome keyUp(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::KeyboardDriver* keys = context.handheld().keys();
    const auto key = static_cast<std::uint32_t>(step.arguments[0].number);
    if (keys == nullptr) {
        return StepOutcome::failed("the handheld has no hardware keys");
    }
    // A refused release fails the step, so a script that releases a key twice, or one it did not
    // press, stops being silent about it.
    if (!keys->release(key)) {
        return StepOutcome::failed("key " + std::to_string(key) + " is not down");
    }
    return StepOutcome::ok();
}

StepOutcome engineFaultCount(ScenarioContext& context, const ScenarioStep& step) {
    const std::uint64_t count = step.arguments[1].number;
    // kAlways is the value engineFaultAlways stores, so a plain count may not reach it. The test
    // uses the 64-bit number, before the cast: 4294967298 would otherwise shrink to 2 and be
    // accepted.
    if (count >= sim::hw::EngineFaults::kAlways) {
        return StepOutcome::failed("a fault count must be below " +
                                   std::to_string(sim::hw::EngineFaults::kAlways) +
                                   "; write \"always\" for a fault without end");
    }
    return setCountedFault(context, step.arguments[0].text, static_cast<std::uint32_t>(count));
}

StepOutcome engineFaultAlways(ScenarioContext& context, const ScenarioStep& step) {
    return setCountedFault(context, step.arguments[0].text, sim::hw::EngineFaults::kAlways);
}

// Can only switch a flag on, and setting it twice changes nothing more. To drop the faults again,
// engineFaultClear asks the engine to clear them.
StepOutcome engineFaultFlag(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    for (const FlagFault& fault : kFlagFaults) {
        if (fault.name == step.arguments[0].text) {
            engine->faults().*fault.flag = true;
            return StepOutcome::ok();
        }
    }
    return StepOutcome::failed("no such engine fault: " + step.arguments[0].text);
}

StepOutcome engineFaultClear(ScenarioContext& context, const ScenarioStep& /*step*/) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    engine->clearFaults();
    return StepOutcome::ok("the engine behaves again");
}

StepOutcome enginePacketSize(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::ScanEngine* engine = context.handheld().scanEngine();
    const std::uint64_t size = step.arguments[0].number;
    if (engine == nullptr) {
        return StepOutcome::failed("the handheld has no scan engine");
    }
    // Tested on the 64-bit number, before the cast to size_t, which may be narrower. Both limits
    // are allowed: 1 and kMaxDecodePieceData pass, 0 is refused.
    if (size < 1 || size > sim::hw::kMaxDecodePieceData) {
        return StepOutcome::failed("a decode packet carries 1 to " +
                                   std::to_string(sim::hw::kMaxDecodePieceData) + " data bytes");
    }
    engine->options().maxPieceData = static_cast<std::size_t>(size);
    return StepOutcome::ok();
}

StepOutcome clearTyped(ScenarioContext& context, const ScenarioStep& /*step*/) {
    sim::hw::NotesApp* notes = context.handheld().notes();
    if (notes == nullptr) {
        return StepOutcome::failed("the handheld has no notes application");
    }
    notes->clear();
    return StepOutcome::ok();
}

// Turns the answer word into a platform button id and has UiActions give that answer. Whether a
// box is open is not tested here: the result of the attempt decides, and anything but Done fails
// the step with its description. An unknown word fails without touching a box.
StepOutcome answerMessage(ScenarioContext& context, const ScenarioStep& step) {
    struct Answer {
        std::string_view name;
        int id;
    };
    static constexpr Answer kAnswers[] = {
        {"ok", platform::kIdOk},
        {"cancel", platform::kIdCancel},
        {"yes", platform::kIdYes},
        {"no", platform::kIdNo},
    };
    auto& boxes = context.handheld().windows().messageBoxes();
    const sim::ui::MessageBoxRecord* open = boxes.open();
    // Copied before the answer is given, because the record behind the pointer may change once the
    // box is answered. With no open box the text is empty.
    const std::string text = open != nullptr ? host::text::utf8(open->text) : std::string();
    for (const Answer& answer : kAnswers) {
        if (answer.name == step.arguments[0].text) {
            sim::ui::UiActions actions(context.handheld().windows());
            const sim::ui::ActionResult result = actions.answerMessageBox(answer.id);
            if (result != sim::ui::ActionResult::Done) {
                return StepOutcome::failed(std::string("cannot answer: ") +
                                           sim::ui::describe(result));
            }
            return StepOutcome::ok("answered " + host::text::quoteText(text));
        }
    }
    return StepOutcome::failed("no such answer: " + step.arguments[0].text);
}

}  // namespace simulator
