/*
 * Fills a combo box with consecutive numbers and turns a selection into a one-byte setting that is
 * stored and sent at once. Index and byte are converted through kLowest alone, in both directions.
 * show() derives cache_ from the record and choose() judges each selection against it, so show()
 * has to run before commands are handled.
 */
#include "codewick/setup/redundancy_list.h"

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "codewick/setup/text_buffer.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

constexpr settings::Field kField = settings::upcEanSupplementRedundancy;
// The value of the first item, and the index of the last.
constexpr int kLowest = settings::fieldInfo(kField).low;
constexpr int kLastIndex = settings::fieldInfo(kField).high - kLowest;

}  // namespace

// Values are appended in ascending order because an item's index plus kLowest must equal its
// number. A sorted combo box would break that by placing "10" ahead of "2".
void RedundancyList::addItems(platform::Hwnd page) {
    for (int value = kLowest; value <= kLowest + kLastIndex; ++value) {
        TextBuffer text;
        text.appendNumber(static_cast<std::uint32_t>(value));
        system_.windows().sendDlgItemMessage(page, IDC_UPC_SUPP_REDUNDANCY, platform::kCbAddString,
                                             0, reinterpret_cast<platform::LParam>(text.text()));
    }
}

void RedundancyList::show(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    cache_ = record_[kField] - kLowest;
    windows.sendDlgItemMessage(page, IDC_UPC_SUPP_REDUNDANCY, platform::kCbSetCurSel,
                               static_cast<platform::WParam>(cache_), 0);
}

bool RedundancyList::command(platform::Hwnd page, int id) {
    if (id != IDC_UPC_SUPP_REDUNDANCY) {
        return false;
    }
    // No notification code is passed in, so choose() itself has to drop commands that leave the
    // selection as it was.
    choose(page);
    return true;
}

void RedundancyList::choose(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    const auto n = static_cast<int>(
        windows.sendDlgItemMessage(page, IDC_UPC_SUPP_REDUNDANCY, platform::kCbGetCurSel, 0, 0));
    // Nothing selected (-1) is outside the items too.
    if (n == cache_ || n < 0 || n > kLastIndex) {
        return;
    }
    const int oldCache = cache_;
    const std::uint8_t oldValue = record_[kField];
    // Picking "5" gives n = 3, and 3 + 2 = 5 is stored.
    const auto value = static_cast<std::uint8_t>(n + kLowest);
    cache_ = n;
    record_[kField] = value;
    const std::uint32_t result = applier_.changeSetting(settings::fieldInfo(kField).parameter,
                                                        value, statusLine_.target(), true);
    if (result == settings::kBusy) {
        cache_ = oldCache;
        record_[kField] = oldValue;
        // Selecting from code raises no selection-change notification, so this does not lead back
        // into choose().
        windows.sendDlgItemMessage(page, IDC_UPC_SUPP_REDUNDANCY, platform::kCbSetCurSel,
                                   static_cast<platform::WParam>(oldCache), 0);
    }
}

}  // namespace codewick::setup
