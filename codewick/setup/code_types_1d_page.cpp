/*
 * Runs a settings page whose controls are split into two tables. The controls in kBindings go to
 * page_, which gets this object as its rules; those in kOwnBindings are only displayed through
 * ownBoxes_, and their clicks are dealt with in command(). There a click becomes either a coupled
 * change handed to SettingChanges or, for GS1 DataBar, one stream sent through the applier. The
 * settings record is the shared state: show() sets the page's own boxes from it and the GS1
 * DataBar click writes to it before sending.
 */
#include "codewick/setup/code_types_1d_page.h"

#include <array>
#include <cstddef>

#include "codewick/resources/resource.h"
#include "codewick/setup/code39_coupling.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

using settings::Field;

constexpr std::array<BoundBox, 16> kBoxes = {{
    {IDC_1D_MSI, settings::msiPlessey},
    {IDC_1D_DISCRETE25, settings::discrete2of5},
    {IDC_1D_INTERLEAVED25, settings::interleaved2of5},
    {IDC_1D_MATRIX25, settings::matrix2of5},
    {IDC_1D_CODABAR, settings::codabar},
    {IDC_1D_BOOKLAND, settings::booklandEan},
    {IDC_1D_UPCA, settings::upcA},
    {IDC_1D_UPCE, settings::upcE},
    {IDC_1D_UPCE1, settings::upcE1},
    {IDC_1D_CODE11, settings::code11},
    {IDC_1D_CODE93, settings::code93},
    {IDC_1D_CODE128, settings::code128},
    {IDC_1D_GS1_128, settings::gs1128},
    {IDC_1D_ISBT128, settings::isbt128},
    {IDC_1D_EAN8, settings::ean8},
    {IDC_1D_EAN13, settings::ean13},
}};

constexpr std::array<const char16_t*, 3> kInverseModes = {u"Disabled", u"Inverse Only",
                                                          u"Auto Detect"};
constexpr std::array<BoundList, 1> kLists = {{
    {IDC_1D_INVERSE, settings::inverse1D, kInverseModes},
}};

constexpr ControlBindings kBindings{kBoxes, kLists, {}};

// The GS1 DataBar box shows the first of its three bytes.
constexpr std::array<BoundBox, 3> kOwnBoxes = {{
    {IDC_1D_GS1_DATABAR, settings::gs1DataBar1},
    {IDC_1D_CODE39, settings::code39},
    {IDC_1D_TRIOPTIC39, settings::triopticCode39},
}};
// These boxes are displayed by the common rule, but a click on one can touch more than its own
// field, so they stay out of kBindings.
constexpr ControlBindings kOwnBindings{kOwnBoxes, {}, {}};

// The three settings behind the GS1 DataBar box, sent as one stream of extended parameters.
constexpr std::array<Field, 3> kGs1DataBarFields = {settings::gs1DataBar1, settings::gs1DataBar2,
                                                    settings::gs1DataBar3};
// Parameter high byte, parameter low byte, value: a parameter 0xF032 set to 1 would go out as F0
// 32 01.
constexpr std::size_t kExtendedEntrySize = 3;

}  // namespace

// page_ is the last member, so parts_ and ownBoxes_ are already built when it receives this.
CodeTypes1DPage::CodeTypes1DPage(platform::System& system, const CodeTypes1DPageParts& parts)
    : system_(system),
      parts_(parts),
      ownBoxes_(system.windows(), parts.changes, parts.record, kOwnBindings),
      page_(system, {parts.record, parts.changes, parts.refresh}, RefreshedPage::CodeTypes1D,
            kBindings, this) {}

void CodeTypes1DPage::show(platform::Hwnd page) {
    ownBoxes_.show(page);
}

bool CodeTypes1DPage::command(platform::Hwnd page, int id) {
    switch (id) {
        case IDC_1D_GS1_DATABAR:
            gs1DataBarClicked(page);
            return true;
        case IDC_1D_CODE39:
        case IDC_1D_TRIOPTIC39: {
            // The coupling is a local that serves this one click; id tells it which of the two
            // boxes was clicked.
            Code39Coupling coupling(system_.windows(), page, parts_.record, id);
            parts_.changes.coupled(coupling);
            return true;
        }
        case IDC_CODE_OPTIONS_BUTTON:
            // With no procedure set the button does nothing, yet the command still counts as
            // handled.
            if (parts_.openOptions.procedure != nullptr) {
                parts_.openOptions.procedure(parts_.openOptions.context, page);
            }
            return true;
        default:
            return false;
    }
}

// Reads the new state back from the box, so it relies on the box having toggled before the command
// arrives.
void CodeTypes1DPage::gs1DataBarClicked(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    const bool checked =
        windows.isDlgButtonChecked(page, IDC_1D_GS1_DATABAR) == platform::kBstChecked;
    const std::uint8_t value = checked ? 1 : 0;
    // Three fields of three bytes each: the loop fills all 9 bytes.
    std::array<std::uint8_t, kGs1DataBarFields.size() * kExtendedEntrySize> stream{};
    std::size_t at = 0;
    for (const Field field : kGs1DataBarFields) {
        parts_.record[field] = value;
        const std::uint16_t parameter = settings::fieldInfo(field).parameter;
        stream[at++] = static_cast<std::uint8_t>(parameter >> 8);
        stream[at++] = static_cast<std::uint8_t>(parameter & 0xFF);
        stream[at++] = value;
    }
    const std::uint32_t result =
        parts_.applier.sendSettingStream(stream, parts_.statusLine.target(), true);
    // Only a busy engine undoes the click: if the box is now checked, the three fields go back to
    // 0 and the box is cleared. Any other result leaves the new values in place.
    if (result == settings::kBusy) {
        for (const Field field : kGs1DataBarFields) {
            parts_.record[field] = checked ? 0 : 1;
        }
        windows.checkDlgButton(page, IDC_1D_GS1_DATABAR,
                               checked ? platform::kBstUnchecked : platform::kBstChecked);
    }
}

}  // namespace codewick::setup
