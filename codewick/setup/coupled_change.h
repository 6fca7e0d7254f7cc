#pragma once
// A page's part in a coupled change: one user action that changes two settings under one hold
// of the engine lock. The page says how to put its controls back when the engine is busy, and
// sends its values through the quiet sender it is given.
#include <cstdint>

namespace codewick::setup {

class QuietSender {
public:
    virtual ~QuietSender() = default;
    // Sends one parameter while the caller holds the lock: no status text, no lock taken.
    virtual std::uint32_t sendQuietly(std::uint16_t parameter, std::uint8_t value) = 0;
};

class CoupledChange {
public:
    virtual ~CoupledChange() = default;
    // The engine was busy: show the clicked controls as the settings record holds them.
    virtual void restoreControls() = 0;
    // Stores and sends the first value, then, when that send succeeded, applies the rule for
    // the second. Returns 0 when every send succeeded, else the failing send's result.
    virtual std::uint32_t apply(QuietSender& sender) = 0;
};

}  // namespace codewick::setup
