/*
 * Holds the journeys in one fixed table, which journeys() lists and findJourney() searches by
 * exact name.
 */
#include <iterator>

#include "tests/chaos/journeys.h"

namespace chaos {

namespace {

constexpr Journey kJourneys[] = {
    {"scanning", &scanningJourney},  {"settings", &settingsJourney},
    {"power_cut", &powerCutJourney}, {"killed_codewick", &killedCodewickJourney},
    {"update", &updateJourney},
};

}  // namespace

std::span<const Journey> journeys() {
    // The table has static storage, so the span and findJourney's pointer stay valid for the whole
    // program.
    return kJourneys;
}

const Journey* findJourney(std::string_view name) {
    for (const Journey& journey : kJourneys) {
        if (journey.name == name) {
            return &journey;
        }
    }
    return nullptr;
}

}  // namespace chaos
