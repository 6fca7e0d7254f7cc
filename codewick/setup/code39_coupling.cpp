/*
 * Carries out one click on either of two boxes that exclude each other. The constructor works out
 * which box was clicked, and apply stores and sends that state, then switches the other one off if
 * both are on.
 */
#include "codewick/setup/code39_coupling.h"

#include <array>

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

struct ExclusiveBox {
    int id;
    settings::Field field;
};
constexpr std::array<ExclusiveBox, 2> kPair = {{
    {IDC_1D_CODE39, settings::code39},
    {IDC_1D_TRIOPTIC39, settings::triopticCode39},
}};

std::uint16_t parameterOf(const ExclusiveBox& box) {
    return settings::fieldInfo(box.field).parameter;
}

}  // namespace

// An id other than the Code 39 box counts as Trioptic. A click on Code 39 gives clicked_ 0 and
// other_ 1.
Code39Coupling::Code39Coupling(platform::Windows& windows, platform::Hwnd page,
                               settings::SettingsRecord& record, int clickedId)
    : windows_(windows),
      page_(page),
      record_(record),
      clicked_(clickedId == kPair[0].id ? 0 : 1),
      other_(1 - clicked_) {}

// Only the clicked box needs restoring, because the other one is changed nowhere but in apply.
void Code39Coupling::restoreControls() {
    const ExclusiveBox& box = kPair[clicked_];
    windows_.checkDlgButton(
        page_, box.id, record_[box.field] != 0 ? platform::kBstChecked : platform::kBstUnchecked);
}

std::uint32_t Code39Coupling::apply(QuietSender& sender) {
    const ExclusiveBox& clicked = kPair[clicked_];
    const std::uint8_t on =
        windows_.isDlgButtonChecked(page_, clicked.id) == platform::kBstChecked ? 1 : 0;
    // The byte is stored before the send, so the test below sees the new state. Switching a box
    // off makes one byte 0 and ends there.
    record_[clicked.field] = on;
    const std::uint32_t result = sender.sendQuietly(parameterOf(clicked), on);
    // A refused first send leaves the other symbology as it is.
    if (result != 0 || record_[kPair[0].field] == 0 || record_[kPair[1].field] == 0) {
        return result;
    }
    const ExclusiveBox& other = kPair[other_];
    windows_.checkDlgButton(page_, other.id, platform::kBstUnchecked);
    record_[other.field] = 0;
    // Once both sends are made, the caller gets the result of the second.
    return sender.sendQuietly(parameterOf(other), 0);
}

}  // namespace codewick::setup
