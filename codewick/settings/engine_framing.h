#pragma once
// How the engine frames its decode data, as far as the host knows: the data format and the
// prefix character it last took, and whether a send of the format failed since.
//
// The record and the engine differ while a change is on its way: a loaded profile is in the
// record from the moment its file is read, and reaches the engine only with the full apply's
// third stream, between whose streams a scan may run. After a send that carried the data
// format failed, the engine may hold the old format (it refused or never heard the command) or
// the new one (it took the command, its answer was lost), while the record keeps the new one;
// until a send of the format succeeds, the format is in doubt. In both cases the decode reading
// also looks for the no-read message where the engine may have put it, so that it is never
// typed as data.
//
// Written by whichever thread sends settings, read by the scan thread: single bytes, like the
// record's fields, read and written without a lock.
#include <cstdint>
#include <span>

namespace codewick::settings {

class EngineFraming {
public:
    // A single parameter went to the engine with this value and result (0 success).
    void settingSent(std::uint16_t parameter, std::uint8_t value, std::uint32_t result);
    // A parameter stream went to the engine with this result.
    void streamSent(std::span<const std::uint8_t> stream, std::uint32_t result);

    // A send of the data format failed, and none has succeeded since.
    bool inDoubt() const { return inDoubt_; }
    // The data format and the prefix character the engine last took; false before it took one.
    bool formatKnown() const { return formatKnown_; }
    std::uint8_t dataFormat() const { return dataFormat_; }
    bool prefixKnown() const { return prefixKnown_; }
    std::uint8_t prefix() const { return prefix_; }

private:
    void sent(std::uint16_t parameter, std::uint8_t value, bool succeeded);

    bool inDoubt_ = false;
    bool formatKnown_ = false;
    std::uint8_t dataFormat_ = 0;
    bool prefixKnown_ = false;
    std::uint8_t prefix_ = 0;
};

}  // namespace codewick::settings
