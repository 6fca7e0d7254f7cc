#pragma once
// Misbehaviour the simulated scan engine takes on request, so that tests can drive the host's
// error paths. Counts are used up one command or one sent packet at a time; kAlways never runs
// out. Several faults may be set at once; for one command, silence wins over OP_NAK, and
// OP_NAK over a wrong opcode. Faults outlive a power cycle: they describe the unit, not its
// state.
#include <cstdint>
#include <limits>

#include "sim/hw/engine/engine_opcodes.h"

namespace sim::hw {

struct EngineFaults {
    static constexpr std::uint32_t kAlways = std::numeric_limits<std::uint32_t>::max();

    // The engine never answers the host's RTS.
    bool neverRaiseCts = false;
    // The next N commands are answered with OP_NAK and not carried out.
    std::uint32_t nakCommands = 0;
    // The next N commands are answered with a packet of `wrongOpcode` and not carried out.
    std::uint32_t wrongOpcodeCommands = 0;
    std::uint8_t wrongOpcode = OP_EVENT_REPORT;
    // The next N commands (or all, kAlways) are ignored: no answer, no effect.
    std::uint32_t silentCommands = 0;
    // The next N packets the engine sends carry a wrong checksum.
    std::uint32_t corruptSends = 0;
    // The next N OP_DECODE_REPORT messages (first sends and resends alike) carry a wrong
    // checksum, whatever the packets before them.
    std::uint32_t corruptDecodeReports = 0;
    // The next N packets the engine sends lose their last `cutShortBy` bytes (the length byte
    // always goes out).
    std::uint32_t cutShortSends = 0;
    std::uint32_t cutShortBy = 2;
    // The next decode begins with an OP_EVENT_REPORT before its OP_DECODE_REPORT.
    bool unexpectedPacketInNextDecode = false;
    // The next decode reports this code type (0 ... 255) instead of its symbology's, as an
    // engine with codes the host does not name would; -1 leaves it alone.
    int codeTypeOfNextDecode = -1;
    // Wake pulses are ignored: once asleep, the engine stays asleep.
    bool neverWake = false;
    // The rate parameter is acknowledged and kept, but the engine stays at its rate.
    bool ignoreRateChange = false;
};

// True when the count allows one more fault, using one up.
constexpr bool takeFault(std::uint32_t& count) {
    if (count == 0) {
        return false;
    }
    if (count != EngineFaults::kAlways) {
        --count;
    }
    return true;
}

}  // namespace sim::hw
