/*
 * Drives a page's controls from its binding tables. Data flows from the record to the controls in
 * addItems and show, and back through command and notify, which find the binding by control id and
 * hand the change to SettingChanges. The record is only read here.
 */
#include "codewick/setup/bound_controls.h"

#include <cstddef>

#include "codewick/setup/text_buffer.h"
#include "platform/controls.h"
#include "platform/messages.h"

namespace codewick::setup {

void BoundControls::addItems(platform::Hwnd page) const {
    std::size_t longest = 0;
    for (const BoundList& list : bindings_.lists) {
        longest = list.items.size() > longest ? list.items.size() : longest;
    }
    // Lists may differ in length: with lists of 4, 3, 3 and 3 items the fourth round adds only to
    // the first list.
    for (std::size_t item = 0; item < longest; ++item) {
        for (const BoundList& list : bindings_.lists) {
            if (item < list.items.size()) {
                windows_.sendDlgItemMessage(page, list.id, platform::kCbAddString, 0,
                                            reinterpret_cast<platform::LParam>(list.items[item]));
            }
        }
    }
}

void BoundControls::show(platform::Hwnd page) const {
    for (const BoundLength& length : bindings_.lengths) {
        TextBuffer number;
        number.appendNumber(record_[length.field]);
        windows_.setDlgItemText(page, length.id, number.text());
    }
    for (const BoundList& list : bindings_.lists) {
        // A value beyond the items selects nothing.
        windows_.sendDlgItemMessage(page, list.id, platform::kCbSetCurSel, record_[list.field], 0);
    }
    for (const BoundBox& box : bindings_.boxes) {
        windows_.checkDlgButton(
            page, box.id,
            record_[box.field] != 0 ? platform::kBstChecked : platform::kBstUnchecked);
    }
}

// Boxes are searched before lists and the first match ends the search, so an id must be bound only
// once on a page.
bool BoundControls::command(platform::Hwnd page, int id) const {
    for (const BoundBox& box : bindings_.boxes) {
        if (box.id == id) {
            changes_.checkBox(page, id, box.field, settings::fieldInfo(box.field).parameter);
            return true;
        }
    }
    for (const BoundList& list : bindings_.lists) {
        if (list.id == id) {
            // The allowed values are the list's indices: nine items give 0 to 8.
            changes_.comboBox(page, id, list.field, settings::fieldInfo(list.field).parameter, 0,
                              static_cast<int>(list.items.size()) - 1);
            return true;
        }
    }
    return false;
}

bool BoundControls::notify(platform::Hwnd page, const platform::NmHdr* header) const {
    if (header == nullptr || header->code != platform::kUdnDeltaPos) {
        return false;
    }
    for (const BoundLength& length : bindings_.lengths) {
        // The message comes from the up-down control, not the number field, so a field with id 100
        // answers to arrows with id 101.
        if (static_cast<int>(header->idFrom) == length.id + 1) {
            const settings::FieldInfo& info = settings::fieldInfo(length.field);
            // The cast relies on the check above: for this notification code the header is the
            // first member of an NmUpDown.
            const int delta = reinterpret_cast<const platform::NmUpDown*>(header)->iDelta;
            changes_.spin(page, length.id, length.field, info.parameter, info.low, info.high,
                          delta);
            return true;
        }
    }
    return false;
}

}  // namespace codewick::setup
