/*
 * Handlers that cut the handheld's power, boot it, start a program from its start menu, and check
 * its power state and menu entries. Power-off, power-on and reboot share two helpers: one ends the
 * session and words the result, the other marks the context as booted and starts the handheld. The
 * context's booted flag and the machine's own power state are separate facts, and power-on needs
 * both to decide. Results go back as a StepOutcome whose detail is printed under the command in
 * the transcript.
 */
#include "simulator/scenario/power_commands.h"

#include <string>

#include "host/text/utf.h"
#include "kit/factory_image.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

// The process list can still hold processes that have ended, so its size alone would count too
// many.
std::size_t runningCount(const sim::machines::Machine& machine) {
    std::size_t running = 0;
    for (const auto& process : machine.processes()) {
        running += process->ended() ? 0 : 1;
    }
    return running;
}

// The count has to be taken before powerOff(), while the programs are still running. One gives "1
// program ended"; zero and larger counts take the plural.
std::string powerCut(sim::machines::Machine& handheld) {
    const std::size_t ended = runningCount(handheld);
    handheld.powerOff();
    return "the handheld is off; " + std::to_string(ended) +
           (ended == 1 ? " program ended" : " programs ended");
}

// The flag is set before the boot is tried, so it stays set when the boot fails. `said` holds what
// happened earlier in the same command and goes in front of the success text only.
StepOutcome boot(ScenarioContext& context, const std::string& said) {
    context.setBooted();
    const auto process = kit::bootHandheld(context.handheld());
    if (!process) {
        return StepOutcome::failed("Codewick does not start: its image is missing or foreign");
    }
    return StepOutcome::ok(said + startedText(**process));
}

}  // namespace

StepOutcome handheldPowerOff(ScenarioContext& context, const ScenarioStep& /*step*/) {
    if (!context.handheld().poweredOn()) {
        return StepOutcome::failed("the handheld is off already");
    }
    return StepOutcome::ok(powerCut(context.handheld()));
}

// Refuses only when both facts hold. Before the first boot the flag is false although the handheld
// has power; after a power cut the flag is still true, and the missing power lets the boot
// through.
StepOutcome handheldPowerOn(ScenarioContext& context, const ScenarioStep& /*step*/) {
    if (context.booted() && context.handheld().poweredOn()) {
        return StepOutcome::failed("the handheld is on already");
    }
    return boot(context, "");
}

StepOutcome handheldReboot(ScenarioContext& context, const ScenarioStep& /*step*/) {
    std::string said;
    if (context.handheld().poweredOn()) {
        said = powerCut(context.handheld()) + "; ";
    }
    return boot(context, said);
}

StepOutcome expectHandheldPower(ScenarioContext& context, const ScenarioStep& step) {
    const bool wanted = step.arguments[0].text == "on";
    const bool on = context.handheld().poweredOn();
    if (on != wanted) {
        return StepOutcome::failed(std::string("expected the handheld ") + (wanted ? "on" : "off") +
                                   ", found it " + (on ? "on" : "off"));
    }
    return StepOutcome::ok();
}

StepOutcome startMenuProgram(ScenarioContext& context, const ScenarioStep& step) {
    sim::machines::Machine& handheld = context.handheld();
    const std::u16string name = host::text::utf16(step.arguments[0].text);
    // The last process id before the tap, with 0 for an empty list. If the last id is 4 both
    // before and after, the operator reported success but no new process was added, and the step
    // fails.
    const std::size_t before = handheld.processes().empty() ? 0 : handheld.processes().back()->id();
    const sim::ui::OperatorResult done = sim::ui::Operator(handheld).startFromMenu(name);
    if (!done) {
        return StepOutcome::failed(done.error());
    }
    const auto& processes = handheld.processes();
    if (processes.empty() || processes.back()->id() == before) {
        return StepOutcome::failed("nothing started");
    }
    // A program started this way counts as a boot, so a later power-on is refused while the
    // handheld has power.
    context.setBooted();
    return StepOutcome::ok(startedText(*processes.back()));
}

StepOutcome expectStartMenu(ScenarioContext& context, const ScenarioStep& step) {
    const std::u16string name = host::text::utf16(step.arguments[0].text);
    std::string listed;
    // Names are compared whole and exactly. Those passed over are collected only for the failure
    // message, which then shows what the menu holds.
    for (const std::u16string& entry : sim::ui::Operator(context.handheld()).startMenuNames()) {
        if (entry == name) {
            return StepOutcome::ok();
        }
        listed += (listed.empty() ? "\"" : ", \"") + host::text::utf8(entry) + "\"";
    }
    return StepOutcome::failed("the start menu has no \"" + step.arguments[0].text + "\"" +
                               (listed.empty() ? std::string(" (it is empty)")
                                               : " (it has " + listed + ")"));
}

}  // namespace simulator
