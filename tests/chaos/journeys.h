#pragma once
// The journeys a chaos run takes, by name: each drives a fresh world through one whole use of
// the kit with faults drawn from the run's dice, noting what goes wrong on the way; the checks
// of the end of the run follow it.
#include <span>
#include <string_view>

#include "tests/chaos/chaos_world.h"

namespace chaos {

struct Journey {
    std::string_view name;
    void (*run)(ChaosWorld& world);
};

// Scans under engine and serial-port faults, Codewick restarted when it gave up; then its exit.
void scanningJourney(ChaosWorld& world);
// Changes on every setting page of both setup sheets, some while a scan runs, some meeting
// engine faults or a failing or short write of LastUser.cfg; the file checked after each; at the
// end the pages, reopened too, must show the record and the engine hold what was sent.
void settingsJourney(ChaosWorld& world);
// A power cut while LastUser.cfg is rewritten; the next boot must start with a whole record.
void powerCutJourney(ChaosWorld& world);
// Codewick killed during its start-up, at rest, during a setting change or during a scan; the
// next start, perhaps with another scan button, must put the key bindings right.
void killedCodewickJourney(ChaosWorld& world);
// The update from the PC with a slow link, an unplugged cradle and failing card writes.
void updateJourney(ChaosWorld& world);

std::span<const Journey> journeys();
// Null for a name no journey has.
const Journey* findJourney(std::string_view name);

}  // namespace chaos
