#pragma once
// Keeping the engine's parameters in step with the settings record: one setting at a time when
// a page changes a byte, a hand-built stream, or the whole record in five streams.
//
// Single changes and streams report in the status line, never wait for the engine lock (a page
// change during a scan is refused as busy, 28), and rewrite LastUser.cfg after every send, so
// the next start begins with the values in effect. The full apply waits for the lock around
// each stream, so a scan cannot interleave with a stream packet.
#include <cstdint>
#include <span>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/setting_sender.h"
#include "codewick/settings/engine_framing.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_files.h"
#include "codewick/settings/settings_record.h"
#include "platform/system.h"

namespace codewick::settings {

// The result of a change refused because another thread holds the engine lock.
inline constexpr std::uint32_t kBusy = 28;

class SettingsApplier final : public engine::SettingSender {
public:
    SettingsApplier(platform::System& system, SettingsRecord& record, SettingsFiles& files,
                    engine::EngineCommands& commands, engine::EngineLock& engineLock,
                    SettingsFeedback& feedback, EngineFraming* framing = nullptr)
        : system_(system),
          record_(record),
          files_(files),
          commands_(commands),
          engineLock_(engineLock),
          feedback_(feedback),
          framing_(framing) {}

    // The caller has stored the new value in the record; on kBusy it puts the old one back.
    // `statusTarget` may be null.
    std::uint32_t changeSetting(std::uint16_t parameter, std::uint8_t value,
                                platform::Hwnd statusTarget, bool takeLock);
    // The same for a ready-made stream of at most 128 bytes.
    std::uint32_t sendSettingStream(std::span<const std::uint8_t> stream,
                                    platform::Hwnd statusTarget, bool takeLock);
    // Sends all engine bytes of the record in five streams; each failure is ignored.
    void applyAllSettings(ApplyProgress& progress);

    // SettingSender: the link initialisation's sends.
    std::uint32_t sendSettingQuietly(std::uint16_t parameter, std::uint8_t value) override;
    std::uint32_t sendStreamQuietly(std::span<const std::uint8_t> stream) override;

private:
    // The steps around a send that single changes and streams share.
    template <class Send>
    std::uint32_t sendWithFeedback(platform::Hwnd statusTarget, bool takeLock, Send send);

    platform::System& system_;
    SettingsRecord& record_;
    SettingsFiles& files_;
    engine::EngineCommands& commands_;
    engine::EngineLock& engineLock_;
    SettingsFeedback& feedback_;
    // Told of every send's result; null where nothing reads decode data.
    EngineFraming* framing_;
};

}  // namespace codewick::settings
