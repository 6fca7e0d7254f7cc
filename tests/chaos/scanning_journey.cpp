/*
 * Boots the handheld, runs three to eight scans with engine faults drawn anew before each, then
 * compares LastUser.cfg with the record Codewick holds. A Codewick that has ended is started
 * again, so one run can span several program lives. Problems gather in world.problems, and only a
 * failed restart cuts the journey short.
 */
#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/engine_fault_menu.h"
#include "tests/chaos/journey_steps.h"
#include "tests/chaos/journeys.h"

namespace chaos {

void scanningJourney(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    if (dice.chance(300)) {
        world.engine().options().maxPieceData = dice.between(1, 60);
        world.faults().add("small decode packets");
    }
    if (dice.chance(150)) {
        // The start-up meets the faults too; a Codewick that gives up ends, and starts again.
        drawEngineFaults(world);
    }
    world.boot();
    const auto scans = dice.between(3, 8);
    for (std::uint64_t i = 0; i < scans; ++i) {
        if (!world.codewickRunning()) {
            // Faults left from the last scan could be what stops a restart; with them cleared
            // first, a failure counts as a problem.
            clearEngineFaults(world);
            if (!world.startCodewick()) {
                world.problems.push_back("Codewick does not start again after its end");
                return;
            }
        }
        drawEngineFaults(world);
        scan(world);
        if (dice.chance(500)) {
            clearEngineFaults(world);
        }
    }
    if (const auto record = world.record()) {
        const auto found = checkLastUser(world, {*record});
        world.problems.insert(world.problems.end(), found.begin(), found.end());
    }
    world.exitCodewick();
}

}  // namespace chaos
