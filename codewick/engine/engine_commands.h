#pragma once
// The command layer over the engine link: parameters in the three packet layouts, the aiming
// pattern, and the engine's revision text.
//
// Every parameter packet goes out with status 0x00 and no beep, between two purges of stale
// input. The operations that return a code also leave it as the link's last error. Callers
// hold the engine lock, except during start-up, before the scan thread exists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codewick/engine/engine_link.h"
#include "codewick/engine/link_error.h"
#include "platform/system.h"

namespace codewick::engine {

// The engine's revision text: at most 255 characters and a terminator.
inline constexpr std::size_t kRevisionCapacity = 256;

class EngineCommands {
public:
    EngineCommands(platform::System& system, EngineLink& link) : system_(system), link_(link) {}
    EngineCommands(const EngineCommands&) = delete;
    EngineCommands& operator=(const EngineCommands&) = delete;

    // Parameter numbers 0x00 ... 0xFF.
    LinkError SendParam_3(std::uint8_t number, std::uint8_t value);
    // Parameter numbers 0xF0nn and 0xF1nn, as their high and low byte.
    LinkError SendParam_6(std::uint8_t high, std::uint8_t low, std::uint8_t value);
    // A ready-made stream of (number, value) entries, at most 250 bytes.
    LinkError SendParamStream(std::span<const std::uint8_t> stream);
    // Switch the aiming pattern; each waits 50 ms after its send.
    LinkError AimOn();
    LinkError AimOff();
    // Asks the engine for its revision text; empty when it does not answer properly.
    void RequestRevision();

    const char16_t* engineRevision() const { return engineRevision_.data(); }
    EngineLink& link() { return link_; }

private:
    LinkError sendParamPacket(std::span<const std::uint8_t> packet, const char16_t* failure);
    LinkError aim(std::span<const std::uint8_t> packet);

    platform::System& system_;
    EngineLink& link_;
    std::array<char16_t, kRevisionCapacity> engineRevision_{};
    ReceiveBuffer revisionReply_{};
};

}  // namespace codewick::engine
