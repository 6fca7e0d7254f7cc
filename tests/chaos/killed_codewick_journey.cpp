/*
 * Kills Codewick at a drawn moment and checks that the next start recovers. Four cases choose the
 * moment: start-up, rest, a setting change or a scan. They then share one path: settle, check the
 * key bindings, perhaps change the stored scan button, start again, check the bindings once more,
 * scan and exit. Problems are collected in the world, and the journey returns early when Codewick
 * or the setup sheet does not come up.
 */
#include "codewick/settings/settings_fields.h"
#include "kit/factory_image.h"
#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/journey_steps.h"
#include "tests/chaos/journeys.h"

namespace chaos {

namespace {

using sim::kernel::millis;
using sim::kernel::seconds;

constexpr char16_t kLastUserPath[] = u"\\Program Files\\Codewick\\LastUser.cfg";

// Checks against the bindings from before any takeover. Both a key wholly taken over and none at
// all pass; anything between is noted with the moment it was seen.
void noteBindings(ChaosWorld& world, const char* when) {
    for (const std::string& problem : world.factoryBindings().check(world.handheld().registry())) {
        world.problems.push_back(std::string(when) + ": " + problem);
    }
}

}  // namespace

void killedCodewickJourney(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    switch (dice.between(0, 3)) {
        case 0:
            // During the start-up: before, while or after the scan button is taken over.
            if (!kit::bootHandheld(world.handheld())) {
                world.problems.push_back("the handheld's Codewick image does not start");
                return;
            }
            // Runs for a fixed time instead of settling, so the kill can land in the middle of the
            // work.
            world.sim().runFor(millis(dice.between(0, 9000)));
            world.faults().add("Codewick killed during its start-up");
            world.killCodewick();
            break;
        case 1:
            world.boot();
            scan(world);
            world.faults().add("Codewick killed at rest");
            world.killCodewick();
            break;
        case 2: {
            // During a setting change: the record may be ahead of the file, never the file
            // broken.
            world.boot();
            if (!openSetupSheet(world)) {
                world.problems.push_back("the setup sheet did not open on a healthy handheld");
                return;
            }
            // Both records are read before the kill. The change may or may not have reached the
            // file by then, so checkLastUser is given either as acceptable.
            const auto before = world.record();
            changeSetting(world);
            world.sim().runFor(millis(dice.between(0, 400)));
            const auto after = world.record();
            world.faults().add("Codewick killed during a setting change");
            world.killCodewick();
            if (before && after) {
                const auto found = checkLastUser(world, {*after, *before});
                world.problems.insert(world.problems.end(), found.begin(), found.end());
            }
            break;
        }
        default:
            world.boot();
            // The interruption spans the scan, the kill and the settling after it, and has to be
            // closed before the shared checks below.
            world.beginInterruption();
            startScan(world);
            world.sim().runFor(millis(dice.between(0, 2000)));
            world.faults().add("Codewick killed during a scan");
            world.killCodewick();
            world.settle(seconds(30), "the end of a killed Codewick");
            world.endInterruption();
            break;
    }
    world.settle(seconds(30), "the end of a killed Codewick");
    noteBindings(world, "after the kill");

    if (dice.chance(400)) {
        // The next start takes another key: the killed one's key must come back first.
        auto record = world.handheldFiles().readFile(kLastUserPath);
        // A file that is missing or too short to hold the scan button byte is left alone, which
        // keeps the write below in range.
        if (record && record->size() > codewick::settings::scanButton) {
            (*record)[codewick::settings::scanButton] =
                static_cast<std::uint8_t>(dice.between(0, 3));
            world.handheldFiles().writeFile(kLastUserPath, *record);
            world.faults().add("scan button changed between runs");
        }
    }
    if (!world.startCodewick()) {
        world.problems.push_back("Codewick does not start after it was killed");
        return;
    }
    noteBindings(world, "after the next start");
    // A start alone proves little, so the restarted Codewick also has to get through a scan and a
    // normal exit.
    scan(world);
    world.exitCodewick();
}

}  // namespace chaos
