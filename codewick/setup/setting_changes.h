#pragma once
// The four ways a page applies a change the moment the user makes it: a check box, a combo
// box, an up-down spin, and a coupled change of two settings. Each stores the new byte in the
// settings record, sends it through the single-setting change with the status line of the
// sheet in front, and puts the byte and the control back only when the engine was busy. A
// failed send keeps the new value: it is in LastUser.cfg and goes out with the next full apply.
//
// Used on the user-interface thread by every page.
#include <cstdint>

#include "codewick/engine/engine_lock.h"
#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/coupled_change.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

class SettingChanges final : private QuietSender {
public:
    SettingChanges(platform::System& system, settings::SettingsRecord& record,
                   settings::SettingsApplier& applier, engine::EngineLock& engineLock,
                   settings::SettingsFeedback& feedback, const StatusLine& statusLine)
        : system_(system),
          record_(record),
          applier_(applier),
          engineLock_(engineLock),
          feedback_(feedback),
          statusLine_(statusLine) {}

    // Box `boxId` of `page` was clicked; a checked box stores `checkedValue` (some store 2).
    std::uint32_t checkBox(platform::Hwnd page, int boxId, settings::Field field,
                           std::uint16_t parameter, std::uint8_t checkedValue = 1);
    // Any command from combo box `comboId`; selections outside lo..hi are ignored.
    std::uint32_t comboBox(platform::Hwnd page, int comboId, settings::Field field,
                           std::uint16_t parameter, int lo, int hi);
    // An up-down arrow proposed `delta`; the value shows in number field `fieldId`.
    std::uint32_t spin(platform::Hwnd page, int fieldId, settings::Field field,
                       std::uint16_t parameter, int min, int max, int delta);
    // Two sends under one hold of the lock.
    std::uint32_t coupled(CoupledChange& change);

private:
    std::uint32_t sendQuietly(std::uint16_t parameter, std::uint8_t value) override;
    std::uint32_t change(std::uint16_t parameter, std::uint8_t value);
    void showStatus(const char16_t* text);
    void showNumber(platform::Hwnd page, int fieldId, std::uint8_t value);

    platform::System& system_;
    settings::SettingsRecord& record_;
    settings::SettingsApplier& applier_;
    engine::EngineLock& engineLock_;
    settings::SettingsFeedback& feedback_;
    const StatusLine& statusLine_;
};

}  // namespace codewick::setup
