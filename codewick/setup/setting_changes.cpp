/*
 * Turns a click, a selection or an arrow press into a stored byte and a send to the engine. The
 * three single-setting methods write the record first, send through change() and undo their own
 * write if the result is kBusy. coupled() differs: it takes the engine lock itself, shows the
 * status texts and leaves the storing and sending to the object it is given.
 */
#include "codewick/setup/setting_changes.h"

#include <algorithm>

#include "codewick/settings/status_texts.h"
#include "codewick/setup/text_buffer.h"
#include "platform/controls.h"

namespace codewick::setup {

using settings::kBusyText;
using settings::kFailedText;
using settings::kUpdatedText;
using settings::kUpdatingText;

std::uint32_t SettingChanges::checkBox(platform::Hwnd page, int boxId, settings::Field field,
                                       std::uint16_t parameter, std::uint8_t checkedValue) {
    platform::Windows& windows = system_.windows();
    const bool checked = windows.isDlgButtonChecked(page, boxId) == platform::kBstChecked;
    const std::uint8_t value = checked ? checkedValue : 0;
    record_[field] = value;
    const std::uint32_t result = change(parameter, value);
    if (result == settings::kBusy) {
        // The former byte is worked out, not saved: a box now checked stood for 0 before, a box
        // now clear for checkedValue. This relies on the field holding just those two values.
        record_[field] = checked ? 0 : checkedValue;
        windows.checkDlgButton(page, boxId,
                               checked ? platform::kBstUnchecked : platform::kBstChecked);
    }
    return result;
}

std::uint32_t SettingChanges::comboBox(platform::Hwnd page, int comboId, settings::Field field,
                                       std::uint16_t parameter, int lo, int hi) {
    platform::Windows& windows = system_.windows();
    // The index is stored as the byte, without an offset, so lo and hi must lie within 0 to 255.
    // With no selection the index is -1, which lo then rejects.
    const auto index =
        static_cast<int>(windows.sendDlgItemMessage(page, comboId, platform::kCbGetCurSel, 0, 0));
    // Notifications that change nothing end here.
    if (index == record_[field] || index < lo || index > hi) {
        return 0;
    }
    const std::uint8_t old = record_[field];
    record_[field] = static_cast<std::uint8_t>(index);
    const std::uint32_t result = change(parameter, static_cast<std::uint8_t>(index));
    if (result == settings::kBusy) {
        record_[field] = old;
        windows.sendDlgItemMessage(page, comboId, platform::kCbSetCurSel, old, 0);
    }
    return result;
}

std::uint32_t SettingChanges::spin(platform::Hwnd page, int fieldId, settings::Field field,
                                   std::uint16_t parameter, int min, int max, int delta) {
    const int old = record_[field];
    // A negative delta raises the number: 5 with delta -1 proposes 6. If max is 5, the clamp gives
    // 5 again and nothing is sent. std::clamp needs min to be no greater than max.
    const int proposed = std::clamp(old - delta, min, max);
    if (proposed == old) {
        return 0;
    }
    record_[field] = static_cast<std::uint8_t>(proposed);
    showNumber(page, fieldId, record_[field]);
    const std::uint32_t result = change(parameter, record_[field]);
    if (result == settings::kBusy) {
        record_[field] = static_cast<std::uint8_t>(old);
        showNumber(page, fieldId, record_[field]);
    }
    return result;
}

std::uint32_t SettingChanges::coupled(CoupledChange& coupledChange) {
    platform::Kernel& kernel = system_.kernel();
    // The section is tried only once it is marked created. Trying rather than waiting keeps the
    // user-interface thread from stalling while another thread holds the lock.
    if (!engineLock_.created || !kernel.tryEnterCriticalSection(engineLock_.section)) {
        coupledChange.restoreControls();
        if (statusLine_.target().valid()) {
            showStatus(kBusyText);
            feedback_.warningBeep();
        }
        return settings::kBusy;
    }
    showStatus(kUpdatingText);
    // This object goes in as the sender, and sendQuietly() passes no status window, so one closing
    // text covers the whole change. The lock stays held until that text is out.
    const std::uint32_t result = coupledChange.apply(*this);
    if (result == 0) {
        showStatus(kUpdatedText);
    } else {
        showStatus(kFailedText);
        feedback_.warningBeep();
    }
    kernel.leaveCriticalSection(engineLock_.section);
    return result;
}

std::uint32_t SettingChanges::sendQuietly(std::uint16_t parameter, std::uint8_t value) {
    return applier_.changeSetting(parameter, value, platform::kNullHwnd, false);
}

std::uint32_t SettingChanges::change(std::uint16_t parameter, std::uint8_t value) {
    return applier_.changeSetting(parameter, value, statusLine_.target(), true);
}

void SettingChanges::showStatus(const char16_t* text) {
    if (statusLine_.target().valid()) {
        feedback_.showStatus(statusLine_.target(), text);
    }
}

void SettingChanges::showNumber(platform::Hwnd page, int fieldId, std::uint8_t value) {
    TextBuffer number;
    number.appendNumber(value);
    system_.windows().setDlgItemText(page, fieldId, number.text());
}

}  // namespace codewick::setup
