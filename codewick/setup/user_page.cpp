/*
 * Shows the scan button, trigger and feedback settings as controls and writes each change straight
 * back. Showing copies the record into the controls; a command goes the other way, its control id
 * matched against the two tables or the trigger buttons and the new value passed on to be stored.
 * Storing changes the record in memory first and then writes it to the last-user file, with a
 * status text before and after.
 */
#include "codewick/setup/user_page.h"

#include <array>

#include "codewick/resources/resource.h"
#include "codewick/settings/status_texts.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

using settings::Field;
using settings::kUpdatedText;
using settings::kUpdatingText;

// Icon and radio button of each key, in key order: both pick that key.
struct KeyControls {
    int icon;
    int radio;
};
// The position in this table is the key number that is stored in the record and given to the
// mapping, so the order must not change. The first and last radio ids also mark the range within
// which checkRadioButton clears the others.
constexpr std::array<KeyControls, shell::kScanButtonCount> kKeys = {{
    {IDC_USER_KEY0_ICON, IDC_USER_KEY0_RADIO},
    {IDC_USER_KEY1_ICON, IDC_USER_KEY1_RADIO},
    {IDC_USER_KEY2_ICON, IDC_USER_KEY2_RADIO},
    {IDC_USER_KEY3_ICON, IDC_USER_KEY3_RADIO},
}};

// The beep and picture boxes, each storing its check state as it is.
struct BoxField {
    int box;
    Field field;
};
constexpr std::array<BoxField, 4> kBoxes = {{
    {IDC_USER_BEEP_GOOD, settings::beepOnGoodRead},
    {IDC_USER_BEEP_NO, settings::beepOnNoRead},
    {IDC_USER_VISUAL_GOOD, settings::visualOnGoodRead},
    {IDC_USER_VISUAL_NO, settings::visualOnNoRead},
}};

constexpr std::uint8_t kTriggerScan = 0;
constexpr std::uint8_t kTriggerAim = 1;

}  // namespace

void UserPage::show(platform::Hwnd page) {
    platform::Windows& windows = system().windows();
    const settings::SettingsRecord& record = parts_.record;
    // A key beyond the four (a damaged or foreign file) selects no radio button at all.
    const std::uint8_t key = record[settings::scanButton];
    if (key < shell::kScanButtonCount) {
        windows.checkRadioButton(page, kKeys.front().radio, kKeys.back().radio, kKeys[key].radio);
    }
    const std::uint8_t trigger = record[settings::triggerMode];
    // Any other stored value leaves both trigger buttons as they were.
    if (trigger == kTriggerScan || trigger == kTriggerAim) {
        windows.checkRadioButton(
            page, IDC_USER_TRIGGER_SCAN, IDC_USER_TRIGGER_AIM,
            trigger == kTriggerScan ? IDC_USER_TRIGGER_SCAN : IDC_USER_TRIGGER_AIM);
    }
    for (const BoxField& box : kBoxes) {
        windows.checkDlgButton(page, box.box, record[box.field]);
    }
}

bool UserPage::command(platform::Hwnd page, int id) {
    for (std::uint32_t key = 0; key < kKeys.size(); ++key) {
        if (id == kKeys[key].icon || id == kKeys[key].radio) {
            pickKey(page, key);
            return true;
        }
    }
    for (const BoxField& box : kBoxes) {
        if (id == box.box) {
            // The state is read after the click, so the box must already have toggled itself by
            // the time its command arrives.
            const bool checked =
                system().windows().isDlgButtonChecked(page, box.box) == platform::kBstChecked;
            store(box.field, checked ? 1 : 0);
            return true;
        }
    }
    if (id == IDC_USER_TRIGGER_SCAN || id == IDC_USER_TRIGGER_AIM) {
        store(settings::triggerMode, id == IDC_USER_TRIGGER_SCAN ? kTriggerScan : kTriggerAim);
        return true;
    }
    return false;
}

void UserPage::pickKey(platform::Hwnd page, std::uint32_t key) {
    showStatus(kUpdatingText);
    // An icon click checks its radio button too.
    system().windows().checkRadioButton(page, kKeys.front().radio, kKeys.back().radio,
                                        kKeys[key].radio);
    // The record is changed before the file is written, as the file is made from the record.
    parts_.record[settings::scanButton] = static_cast<std::uint8_t>(key);
    parts_.mapping.selectScanButton(key);
    parts_.files.writeSettingsFile(parts_.files.path(settings::SettingsFile::LastUser),
                                   parts_.record);
    showStatus(kUpdatedText);
}

void UserPage::store(Field field, std::uint8_t value) {
    showStatus(kUpdatingText);
    parts_.record[field] = value;
    parts_.files.writeSettingsFile(parts_.files.path(settings::SettingsFile::LastUser),
                                   parts_.record);
    showStatus(kUpdatedText);
}

void UserPage::showStatus(const char16_t* text) {
    const platform::Hwnd target = parts_.statusLine.target();
    // With no status line to show it on, the text is dropped and the change itself still goes
    // through.
    if (target.valid()) {
        parts_.feedback.showStatus(target, text);
    }
}

}  // namespace codewick::setup
