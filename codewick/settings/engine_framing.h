#pragma once
// Whether the engine may frame its decode data otherwise than the record's data format says.
// After a send that carried the data format failed, the engine may hold the old format (it
// refused or never heard the command) or the new one (it took the command, its answer was
// lost), while the record keeps the new one; until a send of the format succeeds, the decode
// reading looks for the no-read message in both places, so that it is never typed as data.
//
// Written by whichever thread sends settings, read by the scan thread: one byte, like the
// record's fields, read and written without a lock.
#include <cstdint>
#include <span>

namespace codewick::settings {

class EngineFraming {
public:
    // A single parameter went to the engine with this result (0 success).
    void settingSent(std::uint16_t parameter, std::uint32_t result);
    // A parameter stream went to the engine with this result.
    void streamSent(std::span<const std::uint8_t> stream, std::uint32_t result);

    bool inDoubt() const { return inDoubt_; }

private:
    bool inDoubt_ = false;
};

}  // namespace codewick::settings
