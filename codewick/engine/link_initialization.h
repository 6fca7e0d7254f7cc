#pragma once
// Bringing a freshly powered engine into working order, once per start: read its revision,
// enable scanning, move both ends of the line from 9600 to 115200 baud, and send the link
// initialisation table.
#include <array>
#include <cstdint>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/pod_user_interface.h"
#include "codewick/engine/setting_sender.h"
#include "platform/system.h"

namespace codewick::engine {

// The 30 data bytes of the link initialisation stream, as they go on the line.
inline constexpr std::array<std::uint8_t, 30> kLinkInitializationTable = {
    0x9F, 0x01, 0xEE, 0x01, 0x80, 0x01, 0x8A, 0x08, 0x5E, 0x01, 0xEC, 0x01, 0x9E, 0x04, 0xEF,
    0x14, 0x9B, 0x14, 0xF0, 0x00, 0x00, 0xF0, 0x02, 0x00, 0xF0, 0x03, 0x00, 0xF0, 0x22, 0x00,
};

// The engine's serial rate parameter and the value that selects 115200 baud.
inline constexpr std::uint16_t kEngineRateParameter = 0x9C;
inline constexpr std::uint8_t kEngineRate115200 = 11;
inline constexpr std::uint32_t kWorkingBaudRate = 115200;

// True when the engine is ready. A port that cannot be reconfigured is shown to the user
// ("ERROR configuring COM Port."); every other failure is left to the caller to report.
bool InitializeBarcodeCommunications(platform::System& system, EngineCommands& commands,
                                     SettingSender& settings, PodUserInterface& ui);

}  // namespace codewick::engine
