#pragma once
// Reading the packets of one scan after START_DECODE has gone out: every valid DECODE_DATA
// packet is acknowledged and its data joined to the result, until the packet without the
// continuation bit. A packet with a bad checksum or of another kind is rejected with CMD_NAK and
// the engine's next packet read; the second rejection in one scan ends it.
//
// The caller holds the engine lock (the scan thread, or the Test page). One instance per
// running Codewick, with its receive buffer for the whole run.
#include <cstdint>
#include <span>

#include "codewick/engine/engine_link.h"
#include "codewick/engine/link_error.h"
#include "codewick/engine/packet.h"
#include "codewick/scanning/decoded_result.h"
#include "codewick/settings/engine_framing.h"
#include "codewick/settings/settings_record.h"
#include "platform/system.h"

namespace codewick::scanning {

class DecodeReader {
public:
    DecodeReader(platform::System& system, engine::EngineLink& link,
                 const settings::SettingsRecord& record,
                 const settings::EngineFraming* framing = nullptr)
        : system_(system), link_(link), record_(record), framing_(framing) {}
    DecodeReader(const DecodeReader&) = delete;
    DecodeReader& operator=(const DecodeReader&) = delete;

    // Fills `result` from the packets of one scan; each packet may take `timeoutMs` to begin.
    // Ok, NoRead, BadChecksum, UnexpectedPacket or a read failure of the link. The code is also
    // left as the link's last error.
    engine::LinkError ReadDecodeResult(std::uint32_t timeoutMs, DecodedResult& result);
    // NoRead when the packet's data holds the engine's no-read message "NR" (behind the one-byte
    // prefix when the data format puts one first; also where the engine puts it while its
    // framing differs from the record's or is in doubt), else Ok; also kept as the link's last
    // error.
    engine::LinkError IsNoRead(std::span<const std::uint8_t> packet);

private:
    engine::LinkError finish(engine::LinkError code);
    // Whether the engine may put its prefix first (or not) otherwise than the record says.
    bool engineMayFrameOtherwise(bool recordPrefixFirst) const;

    platform::System& system_;
    engine::EngineLink& link_;
    const settings::SettingsRecord& record_;
    const settings::EngineFraming* framing_;
    engine::ReceiveBuffer packet_{};
};

}  // namespace codewick::scanning
