#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/journey_steps.h"
#include "tests/chaos/journeys.h"

namespace chaos {

using sim::kernel::millis;

void powerCutJourney(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    if (!world.boot() || !openSetupSheet(world)) {
        world.problems.push_back("the setup sheet did not open on a healthy handheld");
        return;
    }
    const auto before = world.record();
    // The power goes somewhere inside the rewrite of the file: before its first byte, inside the
    // record, or just after it.
    world.handheldFiles().faults().cutPowerAfter(dice.between(0, 130));
    changeSetting(world);
    world.sim().runFor(millis(dice.between(0, 3000)));
    // A change the engine was too busy for, or one that changed nothing, writes nothing.
    world.faults().add(world.handheldFiles().faults().powerIsOff()
                           ? "power cut during a settings rewrite"
                           : "power cut armed, no rewrite reached it");
    const auto after = world.record();
    world.killHandheldPrograms();
    world.handheldFiles().faults().clear();

    if (!world.boot()) {
        world.problems.push_back("the handheld does not start after the power cut");
        return;
    }
    if (before && after) {
        const auto found = checkLastUser(world, {*after, *before});
        world.problems.insert(world.problems.end(), found.begin(), found.end());
    }
    const auto bindings = world.factoryBindings().check(world.handheld().registry());
    world.problems.insert(world.problems.end(), bindings.begin(), bindings.end());
    scan(world);
    world.exitCodewick();
}

}  // namespace chaos
