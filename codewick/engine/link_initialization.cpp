/*
 * Moves the engine and the host port to the faster rate in step, between two opening packets and a
 * closing table whose link error decides the result.
 */
#include "codewick/engine/link_initialization.h"

#include "codewick/engine/fixed_packets.h"
#include "platform/debug.h"

namespace codewick::engine {

bool InitializeBarcodeCommunications(platform::System& system, EngineCommands& commands,
                                     SettingSender& settings, PodUserInterface& ui) {
    EngineLink& link = commands.link();
    commands.RequestRevision();
    link.SendPacket_3(packets::SCAN_ENABLE, true);
    // The engine is told while the port still runs at the old rate; changing the port first would
    // send this at a rate the engine is not yet using.
    settings.sendSettingQuietly(kEngineRateParameter, kEngineRate115200);

    platform::Dcb dcb;
    if (!system.serial().getCommState(link.portHandle(), &dcb)) {
        ui.hidePowerOnBox();
        ui.showMessage(u"ERROR configuring COM Port.");
        return false;
    }
    // Only the rate changes; the other port settings go back as read.
    dcb.baudRate = kWorkingBaudRate;
    if (!system.serial().setCommState(link.portHandle(), dcb)) {
        ui.hidePowerOnBox();
        ui.showMessage(u"ERROR configuring COM Port.");
        return false;
    }

    settings.sendStreamQuietly(kLinkInitializationTable);
    if (link.lastLinkError() == LinkError::Ok) {
        return true;
    }
    platform::debugPrintf(system.debug(), u"InitializeBarcodeCommunications ErrorCode: 0x%08X\r\n",
                          code(link.lastLinkError()));
    return false;
}

}  // namespace codewick::engine
