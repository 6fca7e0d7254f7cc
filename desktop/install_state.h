#pragma once
// Where the installer dialog stands in the update: what the next press of Install does.
#include <cstdint>

namespace desktop {

enum class InstallState : std::uint32_t {
    Idle = 0,        // a press queries the handheld
    Checking = 1,    // the query runs; its worker judges the facts when they arrive
    Warned = 2,      // an old boot loader with a large card was pointed out; a press goes on
    Confirming = 3,  // every check passed; a press stages the update
    Staged = 10,     // the files are on the card; a press shows which ones
};

}  // namespace desktop
