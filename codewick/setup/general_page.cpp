/*
 * Runs a page of directly sent check boxes, two numbered lists and a scan time field with spin
 * arrows. show() loads the controls from the settings record; command() and notify() route user
 * actions to the box, list and scan time handling. Boxes and scan time go through SettingChanges,
 * while the lists are sent here through the applier. listCache_ holds the index each list last
 * showed, which lets listChanged() drop notifications that change nothing, so show() has to
 * refresh it whenever it sets the lists.
 */
#include "codewick/setup/general_page.h"

#include "codewick/resources/resource.h"
#include "codewick/setup/text_buffer.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

using settings::Field;

// Check boxes sent as they are clicked; aiming and pick list store 2 for "on".
struct BoxBinding {
    int box;
    Field field;
    std::uint16_t parameter;
    std::uint8_t onValue;
};
constexpr std::array<BoxBinding, 3> kBoxes = {{
    {IDC_GENERAL_AIMING, settings::aimingPattern, 0xF032, 2},
    {IDC_GENERAL_ILLUMINATION, settings::decodingIllumination, 0xF02A, 1},
    {IDC_GENERAL_PICK_LIST, settings::pickListMode, 0xF092, 2},
}};

// Lists whose value is the index + 1, in cache order.
struct ListBinding {
    int combo;
    Field field;
    std::uint16_t parameter;
    std::uint8_t items;
};
// The item count is also the highest value: brightness runs from 1 to 10 and the read level from 1
// to 4.
constexpr std::array<ListBinding, 2> kLists = {{
    {IDC_GENERAL_BRIGHTNESS, settings::illuminationBrightness, 0xF19D, 10},
    {IDC_GENERAL_READ_LEVEL, settings::consecutiveReadLevel, 0x4E, 4},
}};

constexpr std::uint16_t kScanTimeParameter = 0x88;
// Tenths of a second.
constexpr int kScanTimeMin = 5;
// Within these limits the field needs one digit before the point: 5 reads 0.5 and 99 reads 9.9.
constexpr int kScanTimeMax = 99;

}  // namespace

void GeneralPage::addItems(platform::Hwnd page) {
    for (const ListBinding& list : kLists) {
        for (std::uint32_t item = 1; item <= list.items; ++item) {
            // A fresh buffer for each item, as appendNumber() adds to the text already there.
            TextBuffer text;
            text.appendNumber(item);
            system().windows().sendDlgItemMessage(page, list.combo, platform::kCbAddString, 0,
                                                  reinterpret_cast<platform::LParam>(text.text()));
        }
    }
}

void GeneralPage::notify(platform::Hwnd page, const platform::NmHdr* header) {
    if (header != nullptr && header->code == platform::kUdnDeltaPos &&
        static_cast<int>(header->idFrom) == IDC_GENERAL_SCAN_SPIN) {
        // The cast holds only for this notification code, whose structure begins with the plain
        // header; hence the checks above come first.
        scanTimeArrow(page, reinterpret_cast<const platform::NmUpDown*>(header)->iDelta);
    }
}

void GeneralPage::show(platform::Hwnd page) {
    platform::Windows& windows = system().windows();
    const settings::SettingsRecord& record = parts_.record;
    showScanTime(page);
    for (const BoxBinding& box : kBoxes) {
        // Any non-zero value counts as on, so a stored 1 also checks a box whose click stores 2.
        windows.checkDlgButton(
            page, box.box,
            record[box.field] != 0 ? platform::kBstChecked : platform::kBstUnchecked);
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        const ListBinding& list = kLists[i];
        // A value outside the list (0 among them) selects nothing.
        const int index = record[list.field] - 1;
        windows.sendDlgItemMessage(page, list.combo, platform::kCbSetCurSel,
                                   static_cast<platform::WParam>(index), 0);
        // Reads back what the list really took. A stored 3 gives index 2; a brightness of 11 gives
        // index 10, which the ten items lack, so the cache becomes kNoSelection.
        const auto shown =
            windows.sendDlgItemMessage(page, list.combo, platform::kCbGetCurSel, 0, 0);
        listCache_[i] = shown < 0 ? kNoSelection : static_cast<std::uint8_t>(shown);
    }
}

bool GeneralPage::command(platform::Hwnd page, int id) {
    for (const BoxBinding& box : kBoxes) {
        if (id == box.box) {
            parts_.changes.checkBox(page, box.box, box.field, box.parameter, box.onValue);
            return true;
        }
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        if (id == kLists[i].combo) {
            // Only the id is known here, not the kind of notification, so listChanged() decides
            // whether the choice has really changed.
            listChanged(page, i);
            return true;
        }
    }
    if (id == IDC_GENERAL_HELP) {
        help_.open(page);
        return true;
    }
    return false;
}

void GeneralPage::scanTimeArrow(platform::Hwnd page, int delta) {
    parts_.changes.spin(page, IDC_GENERAL_SCAN_TIME, settings::scanTime, kScanTimeParameter,
                        kScanTimeMin, kScanTimeMax, delta);
    // The field shows seconds with one decimal rather than the plain tenths.
    showScanTime(page);
}

void GeneralPage::showScanTime(platform::Hwnd page) {
    const std::uint8_t tenths = parts_.record[settings::scanTime];
    TextBuffer text;
    // Whole seconds, then the remaining tenths: 15 becomes 1.5.
    text.appendNumber(tenths / 10u).append(u".").appendNumber(tenths % 10u);
    system().windows().setDlgItemText(page, IDC_GENERAL_SCAN_TIME, text.text());
}

void GeneralPage::listChanged(platform::Hwnd page, std::size_t i) {
    const ListBinding& list = kLists[i];
    platform::Windows& windows = system().windows();
    // Only the low byte counts, so "no selection" is far beyond the last item.
    const auto n = static_cast<std::uint8_t>(
        windows.sendDlgItemMessage(page, list.combo, platform::kCbGetCurSel, 0, 0));
    // An empty selection of -1 has become 255 in the low byte, so the upper check rejects it for
    // either list.
    if (n == listCache_[i] || n >= list.items) {
        return;
    }
    // Both old values are saved before anything is overwritten, as the busy case below restores
    // cache, record and list together.
    const std::uint8_t oldCache = listCache_[i];
    const std::uint8_t oldValue = parts_.record[list.field];
    listCache_[i] = n;
    // The fourth item has index 3 and is stored and sent as 4.
    parts_.record[list.field] = static_cast<std::uint8_t>(n + 1);
    const std::uint32_t result = parts_.applier.changeSetting(
        list.parameter, static_cast<std::uint8_t>(n + 1), parts_.statusLine.target(), true);
    // Only a busy engine takes the choice back; after any other result the new value stays in the
    // record and the cache.
    if (result == settings::kBusy) {
        listCache_[i] = oldCache;
        parts_.record[list.field] = oldValue;
        // kNoSelection is turned back into -1, which clears the list as it was before the choice.
        windows.sendDlgItemMessage(
            page, list.combo, platform::kCbSetCurSel,
            static_cast<platform::WParam>(oldCache == kNoSelection ? -1 : oldCache), 0);
    }
}

}  // namespace codewick::setup
