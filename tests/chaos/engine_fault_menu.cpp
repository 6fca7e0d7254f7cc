/*
 * Draws faults from the run's dice and arms them on the simulated engine and its serial port. The
 * menu is a table that pairs a name with a function; a draw picks a row, lets its function change
 * the world and notes the name in the tally. Some faults are counters or flags used up later,
 * while the sleeping ones run simulated time at once. clearEngineFaults resets both devices, so
 * that leftovers do not reach a later step.
 */
#include "tests/chaos/engine_fault_menu.h"

#include <iterator>

#include "sim/hw/serial/serial_port_faults.h"

namespace chaos {

namespace {

using sim::kernel::millis;

// The lambdas in the table capture nothing, so they convert to plain function pointers and the
// table can be constexpr.
struct EngineFault {
    const char* name;
    void (*apply)(ChaosWorld& world, std::uint32_t count);
};

constexpr EngineFault kEngineFaults[] = {
    {"engine rejection",
     [](ChaosWorld& world, std::uint32_t count) { world.engine().faults().nakCommands += count; }},
    {"wrong opcode",
     [](ChaosWorld& world, std::uint32_t count) {
         world.engine().faults().wrongOpcodeCommands += count;
     }},
    {"silence", [](ChaosWorld& world,
                   std::uint32_t count) { world.engine().faults().silentCommands += count; }},
    {"bad checksum",
     [](ChaosWorld& world, std::uint32_t count) { world.engine().faults().corruptSends += count; }},
    {"cut packet",
     [](ChaosWorld& world, std::uint32_t count) {
         world.engine().faults().cutShortSends += count;
         // The number of sends adds up but the length is overwritten: draws of 1 and then 3 leave
         // four short sends, cut by 4.
         world.engine().faults().cutShortBy = count + 1;
     }},
    {"unexpected packet",
     [](ChaosWorld& world, std::uint32_t) {
         // A flag, not a counter, so the drawn count has no effect and a second draw changes
         // nothing.
         world.engine().faults().unexpectedPacketInNextDecode = true;
     }},
    {"modem-status read failure",
     [](ChaosWorld& world, std::uint32_t count) {
         world.handheld().serialPort()->faults().failNext(sim::hw::SerialCall::GetCommModemStatus,
                                                          count);
     }},
    {"failing serial write",
     [](ChaosWorld& world, std::uint32_t count) {
         world.handheld().serialPort()->faults().failNext(sim::hw::SerialCall::Write, count);
     }},
    {"short serial write",
     [](ChaosWorld& world, std::uint32_t count) {
         world.handheld().serialPort()->faults().shortenWrites(count, 1);
     }},
    {"failing serial read",
     [](ChaosWorld& world, std::uint32_t count) {
         world.handheld().serialPort()->faults().failNext(sim::hw::SerialCall::Read, count);
     }},
    {"sleeping engine",
     [](ChaosWorld& world, std::uint32_t) {
         // Long enough without traffic for the engine to fall asleep before the press.
         world.sim().runFor(world.engine().options().idleTime + millis(500));
     }},
};

}  // namespace

bool drawEngineFaults(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    const auto faults = dice.between(0, 2);
    bool drawn = faults != 0;
    for (std::uint64_t i = 0; i < faults; ++i) {
        // The same row may come up twice; its counters then add up, as 2 and 3 rejections make 5.
        const EngineFault& fault = kEngineFaults[dice.between(0, std::size(kEngineFaults) - 1)];
        fault.apply(world, static_cast<std::uint32_t>(dice.between(1, 3)));
        world.faults().add(fault.name);
    }
    // Rarely, an engine that no longer wakes: Codewick gives up on the module and ends.
    if (dice.chance(20)) {
        // Set before the idle time runs out, so the engine is already unable to wake when it falls
        // asleep.
        world.engine().faults().neverWake = true;
        world.sim().runFor(world.engine().options().idleTime + millis(500));
        world.faults().add("engine that never wakes");
        drawn = true;
    }
    return drawn;
}

void clearEngineFaults(ChaosWorld& world) {
    world.engine().faults() = {};
    world.handheld().serialPort()->faults().clearAll();
}

}  // namespace chaos
