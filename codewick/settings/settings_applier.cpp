/*
 * Sends settings to the engine and keeps LastUser.cfg in line with the record. Single changes and
 * streams pass their own send step to sendWithFeedback, which wraps it in the lock, the status
 * texts and the file write. The full apply and the quiet sends reuse the same path with no status
 * target and without its try-lock.
 */
#include "codewick/settings/settings_applier.h"

#include "codewick/settings/settings_streams.h"
#include "codewick/settings/status_texts.h"

namespace codewick::settings {

namespace {

constexpr std::uint32_t kPauseAfterStreamMs = 100;

}  // namespace

template <class Send>
std::uint32_t SettingsApplier::sendWithFeedback(platform::Hwnd statusTarget, bool takeLock,
                                                Send send) {
    platform::Kernel& kernel = system_.kernel();
    // Refuses instead of waiting. The return comes before the file write, so a value the caller is
    // about to put back does not reach LastUser.cfg.
    if (takeLock && !kernel.tryEnterCriticalSection(engineLock_.section)) {
        if (statusTarget.valid()) {
            feedback_.showStatus(statusTarget, kBusyText);
            feedback_.warningBeep();
        }
        return kBusy;
    }
    if (statusTarget.valid()) {
        feedback_.showStatus(statusTarget, kUpdatingText);
    }
    const std::uint32_t result = engine::code(send());
    // Released before the status text and the file write, so a waiting scan is not held up by
    // them.
    if (takeLock) {
        kernel.leaveCriticalSection(engineLock_.section);
    }
    if (statusTarget.valid()) {
        if (result == 0) {
            feedback_.showStatus(statusTarget, kUpdatedText);
        } else {
            feedback_.showStatus(statusTarget, kFailedText);
            feedback_.warningBeep();
        }
    }
    // Written after a failed send too: the file follows the record, not what the engine accepted.
    // The write's own result is dropped and does not change the returned code.
    files_.writeSettingsFile(files_.path(SettingsFile::LastUser), record_);
    return result;
}

std::uint32_t SettingsApplier::changeSetting(std::uint16_t parameter, std::uint8_t value,
                                             platform::Hwnd statusTarget, bool takeLock) {
    return sendWithFeedback(statusTarget, takeLock, [&] {
        // A parameter above 0xFF is split into two bytes: 0xF045 is passed as 0xF0 and 0x45.
        const auto sent =
            parameter > 0xFF
                ? commands_.SendParam_6(static_cast<std::uint8_t>(parameter >> 8),
                                        static_cast<std::uint8_t>(parameter & 0xFF), value)
                : commands_.SendParam_3(static_cast<std::uint8_t>(parameter), value);
        // Done inside the send step, while a lock taken for it is still held, so the next scan to
        // get the lock sees the new framing state.
        if (framing_ != nullptr) {
            framing_->settingSent(parameter, value, engine::code(sent));
        }
        return sent;
    });
}

std::uint32_t SettingsApplier::sendSettingStream(std::span<const std::uint8_t> stream,
                                                 platform::Hwnd statusTarget, bool takeLock) {
    return sendWithFeedback(statusTarget, takeLock, [&] {
        const auto sent = commands_.SendParamStream(stream);
        if (framing_ != nullptr) {
            framing_->streamSent(stream, engine::code(sent));
        }
        return sent;
    });
}

void SettingsApplier::applyAllSettings(ApplyProgress& progress) {
    platform::Kernel& kernel = system_.kernel();
    StreamBuffer buffer;
    for (std::size_t stream = 0; stream < kStreamCount; ++stream) {
        const std::size_t length = fillStream(stream, record_, buffer);
        kernel.enterCriticalSection(engineLock_.section);
        // The lock is already held here, hence false; this way the send cannot be refused as busy
        // and a stream is not skipped.
        sendSettingStream(std::span(buffer).first(length), platform::kNullHwnd, false);
        kernel.leaveCriticalSection(engineLock_.section);
        progress.stepIt();
        if (feedback_.mayTakeForeground()) {
            progress.bringBoxToForeground();
        }
        // Sleeps with the lock free, which gives a waiting scan its chance between two streams.
        kernel.sleep(kPauseAfterStreamMs);
    }
}

// Takes no lock, so the caller must keep other threads off the engine. LastUser.cfg is still
// rewritten.
std::uint32_t SettingsApplier::sendSettingQuietly(std::uint16_t parameter, std::uint8_t value) {
    return changeSetting(parameter, value, platform::kNullHwnd, false);
}

std::uint32_t SettingsApplier::sendStreamQuietly(std::span<const std::uint8_t> stream) {
    return sendSettingStream(stream, platform::kNullHwnd, false);
}

}  // namespace codewick::settings
