/*
 * Carries out the script steps that set up a simulated handheld, start, close and kill its
 * programs, turn its screen and check what is running. A step function takes the parsed step, acts
 * on the machine the context hands out and returns a StepOutcome: ok with an optional note, or
 * failed with a sentence for the script. Program words go through one lookup to a kit entry, whose
 * id finds processes and whose image path starts them. No state is kept here between steps; it
 * lives in the context and its machine, where a later check finds what an earlier step left.
 */
#include "simulator/scenario/handheld_commands.h"

#include <cstdint>
#include <string_view>

#include "host/text/utf.h"
#include "kit/kit_programs.h"
#include "platform/results.h"
#include "platform/windows.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/process.h"
#include "sim/registry/registry_store.h"
#include "sim/ui/driver/operator.h"
#include "simulator/scenario/host_files.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/scenario/machine_text.h"
#include "simulator/scenario/scenario_context.h"

namespace simulator {

namespace {

using sim::registry::RegistryRoot;

struct Pod {
    std::string_view name;
    bool fitted;
    // Read only when fitted is true, so the 0 beside "none" never reaches the pod lines.
    std::uint8_t identification;
};

constexpr Pod kPods[] = {
    {"shielded", true, sim::hw::kShieldedPod},
    {"nonshielded", true, sim::hw::kNonShieldedPod},
    {"none", false, 0},
};

using kit::KitProgram;

// The parser lets only the words of the kit's table through.
const KitProgram& kitProgram(std::string_view word) {
    for (const KitProgram& program : kit::handheldPrograms()) {
        if (program.word == word) {
            return program;
        }
    }
    // Reached only when no word matches. It gives callers a valid program to refer to, so none of
    // them tests for a missing one.
    return kit::kCodewick;
}

// The exit code a killed program is left with, as a task manager's end does.
constexpr std::uint32_t kKilledExitCode = 1;

// The ways the handheld can be turned, by the degrees a script names.
struct Rotation {
    // Compared as text, not as a number: "90" matches, "090" would not.
    std::string_view degrees;
    std::uint32_t orientation;
};

constexpr Rotation kRotations[] = {
    {"0", platform::kDmdo0},
    {"90", platform::kDmdo90},
    {"180", platform::kDmdo180},
    {"270", platform::kDmdo270},
};

// Codewick's "Power Down Barcode\nand Exit" button on its main window.
constexpr std::uint32_t kPowerDownAndExit = 1052;

// How long a minimised Codewick, started again, may take to show its main window.
constexpr sim::kernel::Micros kBringUpLimit = sim::kernel::seconds(5);

// "; it ended with 0" for the program's last process, or "" when none ever ran.
std::string lastEnd(ScenarioContext& context, const KitProgram& program) {
    const auto& processes = context.handheld().processes();
    // Goes from the back of the process list, so of several ended runs the one nearest the end is
    // reported: with runs that ended with 0 and then 1, in that order, the result is "; it ended
    // with 1".
    for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
        // A process still running has no exit code to report and is passed over, so the result is
        // also empty when the program has run but not yet ended.
        if ((*it)->program().id == program.programId && (*it)->ended()) {
            return "; it ended with " + std::to_string((*it)->exitCode());
        }
    }
    return "";
}

// The parsed key carries its root as a number beside the path: 0 selects the local machine, any
// other value the current user.
RegistryRoot rootOf(const ScenarioArgument& key) {
    return key.number == 0 ? RegistryRoot::kLocalMachine : RegistryRoot::kCurrentUser;
}

}  // namespace

StepOutcome handheldPod(ScenarioContext& context, const ScenarioStep& step) {
    sim::hw::PodLines* pod = context.handheld().podLines();
    if (pod == nullptr) {
        return StepOutcome::failed("the handheld has no pod lines");
    }
    for (const Pod& entry : kPods) {
        if (entry.name == step.arguments[0].text) {
            if (entry.fitted) {
                pod->fitPod(entry.identification);
            } else {
                pod->removePod();
            }
        }
    }
    return StepOutcome::ok();
}

StepOutcome handheldFile(ScenarioContext& context, const ScenarioStep& step) {
    // The host file is read before the handheld is touched, so an unreadable one leaves the
    // handheld's files as they were.
    const auto bytes = readHostFile(context.input(step.arguments[1].text));
    if (!bytes) {
        return StepOutcome::failed(bytes.error());
    }
    // The handheld's file system takes the wide form of the path; the narrow form of the same
    // argument serves the messages.
    const std::uint32_t written =
        writeMachineFile(context.handheld().mountedFiles(), step.arguments[0].wide, *bytes);
    if (written != platform::kErrorSuccess) {
        return StepOutcome::failed("cannot write " + step.arguments[0].text +
                                   " on the handheld (error " + std::to_string(written) + ")");
    }
    return StepOutcome::ok(std::to_string(bytes->size()) + " bytes");
}

StepOutcome handheldDelete(ScenarioContext& context, const ScenarioStep& step) {
    const std::uint32_t removed = context.handheld().mountedFiles().remove(step.arguments[0].wide);
    if (removed != platform::kErrorSuccess) {
        return StepOutcome::failed("cannot delete " + step.arguments[0].text +
                                   " on the handheld (error " + std::to_string(removed) + ")");
    }
    return StepOutcome::ok();
}

StepOutcome handheldRegistryDword(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    if (!context.handheld().registry().setDword(
            rootOf(key), key.wide, step.arguments[1].wide,
            static_cast<std::uint32_t>(step.arguments[2].number))) {
        return StepOutcome::failed("cannot set the value");
    }
    return StepOutcome::ok();
}

StepOutcome handheldRegistryString(ScenarioContext& context, const ScenarioStep& step) {
    const auto& key = step.arguments[0];
    if (!context.handheld().registry().setString(rootOf(key), key.wide, step.arguments[1].wide,
                                                 step.arguments[2].wide)) {
        return StepOutcome::failed("cannot set the value");
    }
    return StepOutcome::ok();
}

StepOutcome handheldStart(ScenarioContext& context, const ScenarioStep& step) {
    const KitProgram& program = kitProgram(step.arguments[0].text);
    // A program running means the handheld is on: the pod can no longer be changed.
    context.setBooted();
    // The context is marked as booted before the start is tried, so the mark stays even when the
    // start fails.
    const auto process = context.handheld().startProcess(program.imagePath, u"");
    if (!process) {
        return StepOutcome::failed("cannot start " + host::text::utf8(program.imagePath) +
                                   " (error " + std::to_string(process.error()) + ")");
    }
    return StepOutcome::ok(startedText(**process));
}

StepOutcome handheldExit(ScenarioContext& context, const ScenarioStep& /*step*/) {
    sim::machines::Machine& handheld = context.handheld();
    // Must come before the start below, which would otherwise launch a fresh Codewick just to
    // press its button, and the step could pass with nothing there to close.
    if (handheld.running(kit::kCodewick.programId).empty()) {
        return StepOutcome::failed("no Codewick is running to ask");
    }
    sim::ui::Operator person(handheld);
    if (!person.visible(kPowerDownAndExit)) {
        // A person brings a minimised Codewick back by starting it again: the running one comes
        // to the front with its main window.
        // One that does not come shows below: the button is not there to press.
        handheld.startProcess(kit::kCodewick.imagePath, u"").ignore();
        // The window can only appear while simulated time passes, so the simulation is run here
        // until the button shows or five simulated seconds are over. Either way control goes on to
        // the click, whose error becomes the step's failure.
        context.simulation().runUntil([&] { return person.visible(kPowerDownAndExit); },
                                      kBringUpLimit);
    }
    const sim::ui::OperatorResult pressed = person.click(kPowerDownAndExit);
    if (!pressed) {
        return StepOutcome::failed(pressed.error());
    }
    // Success means the button was pressed. The step does not check that the process has ended;
    // expectNotRunning does that.
    return StepOutcome::ok("pressed \"Power Down Barcode and Exit\"");
}

StepOutcome handheldRotate(ScenarioContext& context, const ScenarioStep& step) {
    for (const Rotation& rotation : kRotations) {
        if (rotation.degrees == step.arguments[0].text) {
            const sim::ui::OperatorResult turned =
                sim::ui::Operator(context.handheld()).rotate(rotation.orientation);
            if (!turned) {
                return StepOutcome::failed(turned.error());
            }
            return StepOutcome::ok("the screen stands at " + std::string(rotation.degrees) +
                                   " degrees");
        }
    }
    return StepOutcome::failed("no rotation of " + step.arguments[0].text + " degrees");
}

StepOutcome handheldKill(ScenarioContext& context, const ScenarioStep& step) {
    const KitProgram& program = kitProgram(step.arguments[0].text);
    // Looked up by program id, so all running instances are ended, not just the newest.
    const auto running = context.handheld().running(program.programId);
    if (running.empty()) {
        return StepOutcome::failed(std::string(program.word) + " is not running");
    }
    for (sim::machines::Process* process : running) {
        // The code given here is what lastEnd later reads back, so expectNotRunning after a kill
        // notes "it ended with 1".
        process->terminate(context.simulation().scheduler(), kKilledExitCode);
    }
    // The killed threads unwind now, before anything else can happen.
    context.simulation().runFor(0);
    return StepOutcome::ok("killed " + std::to_string(running.size()) + " " +
                           (running.size() == 1 ? "process" : "processes"));
}

StepOutcome expectRunning(ScenarioContext& context, const ScenarioStep& step) {
    const KitProgram& program = kitProgram(step.arguments[0].text);
    // One instance is enough. When there is none, lastEnd adds how the latest ended run finished,
    // which tells a program that stopped from one that has no ended run.
    const std::size_t running = context.handheld().running(program.programId).size();
    if (running == 0) {
        return StepOutcome::failed("expected " + std::string(program.word) +
                                   " running, found it not running" + lastEnd(context, program));
    }
    return StepOutcome::ok();
}

StepOutcome expectNotRunning(ScenarioContext& context, const ScenarioStep& step) {
    const KitProgram& program = kitProgram(step.arguments[0].text);
    const std::size_t running = context.handheld().running(program.programId).size();
    if (running != 0) {
        return StepOutcome::failed("expected " + std::string(program.word) +
                                   " not running, found " + std::to_string(running) + " running");
    }
    const std::string end = lastEnd(context, program);
    // lastEnd's text begins with "; " to follow a failure sentence; alone it loses those two
    // characters, so "; it ended with 0" becomes "it ended with 0". The empty case is kept apart
    // because substr(2) on an empty string throws.
    return StepOutcome::ok(end.empty() ? end : end.substr(2));
}

}  // namespace simulator
