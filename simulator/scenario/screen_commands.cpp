/*
 * Handlers that turn a step's arguments into calls on an operator for the machine whose screen is
 * selected. The selection lives in the context: onMachine sets it, and a successful start of
 * TalvikDesktop moves it to the PC, so a command's target depends on the commands before it. An
 * operator is made anew for each command, so whatever must last between commands has to be held by
 * the machine or the context. A shared helper turns operator results into step outcomes and passes
 * error texts on unchanged.
 */
#include "simulator/scenario/screen_commands.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "host/text/utf.h"
#include "kit/kit_programs.h"
#include "platform/messages.h"
#include "sim/ui/driver/operator.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

// `done` is used on success only, so callers can word the success text before they know the
// result.
StepOutcome outcome(const sim::ui::OperatorResult& result, std::string done = {}) {
    return result ? StepOutcome::ok(std::move(done)) : StepOutcome::failed(result.error());
}

// Asks for the selected machine on every call, so a changed selection takes effect with the next
// command.
sim::ui::Operator person(ScenarioContext& context) {
    return sim::ui::Operator(context.screenMachine());
}

// The Delete key's virtual key; the platform's headers name only the keys the programs use.
constexpr std::uint8_t kVkDelete = 0x2E;

// The keys a script names, by the word it uses.
struct NamedKey {
    std::string_view name;
    std::uint8_t virtualKey;
};

constexpr NamedKey kNamedKeys[] = {
    {"escape", platform::kVkEscape}, {"enter", platform::kVkReturn},
    {"tab", platform::kVkTab},       {"space", platform::kVkSpace},
    {"backspace", platform::kVkBack}, {"delete", kVkDelete},
};

// Callers need a pattern whose first argument is the control's number. The cast keeps the low 32
// bits.
std::uint32_t id(const ScenarioStep& step) {
    return static_cast<std::uint32_t>(step.arguments[0].number);
}

// Starts on the PC whichever screen is selected. The selection moves only after the process has
// started, so after a failure the screen commands keep the machine they had.
StepOutcome startDesktop(ScenarioContext& context, std::u16string_view commandLine) {
    const auto start = context.pc().startProcess(kit::kDesktop.imagePath, commandLine);
    if (!start) {
        return StepOutcome::failed("TalvikDesktop did not start (error " +
                                   std::to_string(start.error()) + ")");
    }
    context.setScreen(ScenarioContext::Screen::Pc);
    return StepOutcome::ok("TalvikDesktop started; screen commands now act on the PC");
}

}  // namespace

StepOutcome onMachine(ScenarioContext& context, const ScenarioStep& step) {
    // Any word other than "pc" selects the handheld.
    const bool pc = step.arguments[0].text == "pc";
    context.setScreen(pc ? ScenarioContext::Screen::Pc : ScenarioContext::Screen::Handheld);
    return StepOutcome::ok();
}

StepOutcome click(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).click(id(step)));
}

StepOutcome choose(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).choose(id(step), static_cast<int>(step.arguments[1].number)));
}

StepOutcome arrow(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).arrow(id(step), step.arguments[1].text));
}

StepOutcome tab(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).tab(id(step), static_cast<int>(step.arguments[1].number)));
}

StepOutcome answer(ScenarioContext& context, const ScenarioStep& step) {
    sim::ui::Operator op = person(context);
    // The text is copied before the answer is given, because answering may close the box and the
    // record might not outlast it. With no box open the text stays empty, and the operator's
    // result decides whether the step passes.
    const sim::ui::MessageBoxRecord* box = op.openMessageBox();
    const std::string text = box != nullptr ? host::text::utf8(box->text) : std::string();
    return outcome(op.answer(step.arguments[0].text), "answered \"" + text + "\"");
}

StepOutcome done(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return outcome(person(context).done());
}

StepOutcome pressNamedKey(ScenarioContext& context, const ScenarioStep& step) {
    // The word must match exactly; one that is not in the table fails the step and no key is
    // pressed.
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == step.arguments[0].text) {
            return outcome(person(context).pressKey(key.virtualKey));
        }
    }
    return StepOutcome::failed("no key \"" + step.arguments[0].text + "\"");
}

StepOutcome expectText(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).expectText(id(step), std::string_view(step.arguments[1].text)));
}

StepOutcome expectChecked(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).expectChecked(id(step), true));
}

StepOutcome expectUnchecked(ScenarioContext& context, const ScenarioStep& step) {
    return outcome(person(context).expectChecked(id(step), false));
}

StepOutcome saveScreen(ScenarioContext& context, const ScenarioStep& step) {
    // The same joined path is used for saving and for the success text, so the transcript names
    // the place the file went to.
    const std::string path = context.output(step.arguments[0].text).string();
    return outcome(person(context).saveScreen(path), "saved " + path);
}

StepOutcome pcStartDesktop(ScenarioContext& context, const ScenarioStep& /*step*/) {
    return startDesktop(context, u"");
}

StepOutcome pcStartDesktopWith(ScenarioContext& context, const ScenarioStep& step) {
    std::u16string commandLine;
    // Each byte becomes one UTF-16 unit of the same value, with no UTF-8 decoding. The loop
    // variable is unsigned so that bytes from 0x80 up are not sign-extended: 0xE9 becomes 0x00E9,
    // where a signed char would give 0xFFE9.
    for (unsigned char c : step.arguments[0].text) {
        commandLine += static_cast<char16_t>(c);
    }
    return startDesktop(context, commandLine);
}

}  // namespace simulator
