#pragma once
// Steps the journeys share: a scan of a barcode drawn from the dice, the setup sheet opened
// and closed, one change on the User or General page as a person makes it.
#include <string>

#include "tests/chaos/chaos_world.h"

namespace chaos {

// Puts a drawn barcode (short, long enough for several packets, or none) in front of the
// engine and holds the scan button for a drawn time; does not run the simulation.
void startScan(ChaosWorld& world);
// startScan, then runs until everything waits.
void scan(ChaosWorld& world);

// Opens the setup sheet from Codewick's main window; false when it did not open.
bool openSetupSheet(ChaosWorld& world);
void closeSetupSheet(ChaosWorld& world);
// One drawn change on the User or General page (the tab chosen first); does not settle.
void changeSetting(ChaosWorld& world);

}  // namespace chaos
