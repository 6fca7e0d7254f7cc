/*
 * Works randomly drawn controls of the setup sheet while file faults, engine faults or a running
 * scan may get in the way, and checks LastUser.cfg and the factory bindings as it goes. Each step
 * passes its outcome to two models: the history, which says what the file may contain, and the
 * ledger, which is compared with the engine's parameters after the loop. Findings are added to
 * world.problems.
 */
#include <iterator>

#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/engine_fault_menu.h"
#include "tests/chaos/engine_ledger.h"
#include "tests/chaos/journey_steps.h"
#include "tests/chaos/journeys.h"
#include "tests/chaos/page_display_check.h"
#include "tests/chaos/page_steps.h"
#include "tests/chaos/record_history.h"

namespace chaos {

namespace {

using sim::fs::FsOperation;
using sim::kernel::millis;
using sim::kernel::seconds;

struct FileFault {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; the dice come as an
    // argument for a fault that draws its size.
    void (*apply)(sim::fs::FaultInjector& faults, ChaosDice& dice);
};

// What a rewrite of LastUser.cfg may meet on the handheld's store.
constexpr FileFault kFileFaults[] = {
    {"failing file write",
     [](sim::fs::FaultInjector& faults, ChaosDice&) {
         faults.failCall(FsOperation::kWrite, 1, platform::kErrorGenFailure);
     }},
    {"short file write",
     [](sim::fs::FaultInjector& faults, ChaosDice& dice) {
         faults.shortenNextWrite(static_cast<std::uint32_t>(dice.between(0, 117)));
     }},
    {"failing file open",
     [](sim::fs::FaultInjector& faults, ChaosDice&) {
         faults.failCall(FsOperation::kOpen, 1, platform::kErrorAccessDenied);
     }},
    {"failing file replace",
     [](sim::fs::FaultInjector& faults, ChaosDice&) {
         faults.failCall(FsOperation::kReplace, 1, platform::kErrorGenFailure);
     }},
};

}  // namespace

void settingsJourney(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    if (!world.boot() || !openSetupSheet(world)) {
        world.problems.push_back("the setup sheet did not open on a healthy handheld");
        return;
    }
    RecordHistory history;
    EngineLedger ledger;
    if (const auto record = world.record()) {
        // Gives the history a clean starting point, so that after a fault in the first step this
        // record still counts as one the file may hold.
        history.settled(*record, false);
    }
    const auto steps = dice.between(4, 10);
    for (std::uint64_t i = 0; i < steps && world.codewickRunning(); ++i) {
        const PageControl* control = &drawPageControl(dice);
        if (!showPageControl(world, *control)) {
            control = &layoutControl();
            showPageControl(world, *control);
        }
        const auto before = world.record();
        bool fileFault = false;
        if (dice.chance(300)) {
            const FileFault& fault = kFileFaults[dice.between(0, std::size(kFileFaults) - 1)];
            fault.apply(world.handheldFiles().faults(), dice);
            world.faults().add(fault.name);
            fileFault = true;
        }
        const bool engineFault = dice.chance(200) && drawEngineFaults(world);
        if (dice.chance(400)) {
            // A change while a scan runs: the engine may be busy, the change then undone.
            startScan(world);
            world.sim().runFor(millis(dice.between(0, 1500)));
            world.faults().add("setting changed during a scan");
        }
        workPageControl(world, *control);
        world.settle(seconds(120), "a setting change");
        // A fault that was armed but not met must not reach the next step: that step could pass
        // fileFault as false, and the history would then drop older records the file may still
        // hold.
        world.handheldFiles().faults().clear();
        clearEngineFaults(world);
        // The comparison needs a record from both ends of the step; without one, the history and
        // the ledger stay as they were.
        if (const auto record = world.record(); record && before) {
            if (fileFault && control->kind == ControlKind::Box &&
                control->secondParameter != kNoParameter) {
                // A coupled change rewrites the file after each of its sends: a fault on the
                // second leaves the file with only the clicked byte changed.
                auto halfway = *before;
                // If the clicked field goes from 1 to 0 and the coupled one from 0 to 1, halfway
                // holds 0 and 0. It is settled before the final record because the history keeps
                // its records in order.
                halfway[control->field] = (*record)[control->field];
                history.settled(halfway, true);
            }
            history.settled(*record, fileFault);
            ledger.step(*control, *before, *record, engineFault);
            const auto found = checkLastUser(world, history.allowed());
            world.problems.insert(world.problems.end(), found.begin(), found.end());
        }
        const auto bindings = world.factoryBindings().check(world.handheld().registry());
        world.problems.insert(world.problems.end(), bindings.begin(), bindings.end());
        if (dice.chance(300)) {
            scan(world);
        }
    }
    const auto shown = checkPagesShowRecord(world);
    world.problems.insert(world.problems.end(), shown.begin(), shown.end());
    if (const auto record = world.record()) {
        const auto held = ledger.check(
            *record, [&](std::uint16_t parameter) { return world.engine().parameter(parameter); });
        world.problems.insert(world.problems.end(), held.begin(), held.end());
    }
    closeSetupSheet(world);
    scan(world);
    world.exitCodewick();
}

}  // namespace chaos
