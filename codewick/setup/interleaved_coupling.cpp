/*
 * Carries out one click on either of two linked check boxes. apply reads the clicked box, stores
 * and sends its byte, then looks at both bytes to decide whether the partner must follow with a
 * second store and send. restoreControls puts the clicked box back from the record.
 */
#include "codewick/setup/interleaved_coupling.h"

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "platform/controls.h"

namespace codewick::setup {

namespace {

struct CoupledBox {
    int id;
    settings::Field field;
};
constexpr CoupledBox kTransmit{IDC_I25_TRANSMIT_CHECK, settings::interleaved2of5TransmitCheckDigit};
constexpr CoupledBox kConvert{IDC_I25_TO_EAN13, settings::interleaved2of5ToEan13};

constexpr std::uint16_t parameterOf(const CoupledBox& box) {
    return settings::fieldInfo(box.field).parameter;
}

}  // namespace

void InterleavedCoupling::restoreControls() {
    // Only the clicked box needs restoring: within this class the partner box is changed nowhere
    // but in apply, after the first send.
    const settings::Field field = clickedBox_ == kTransmit.id ? kTransmit.field : kConvert.field;
    windows_.checkDlgButton(page_, clickedBox_,
                            record_[field] != 0 ? platform::kBstChecked : platform::kBstUnchecked);
}

std::uint32_t InterleavedCoupling::apply(QuietSender& sender) {
    const bool transmitClicked = clickedBox_ == kTransmit.id;
    const CoupledBox& clicked = transmitClicked ? kTransmit : kConvert;
    const std::uint8_t value =
        windows_.isDlgButtonChecked(page_, clicked.id) == platform::kBstChecked ? 1 : 0;
    record_[clicked.field] = value;
    const std::uint32_t result = sender.sendQuietly(parameterOf(clicked), value);
    if (result != 0) {
        return result;
    }
    const bool transmitting = record_[kTransmit.field] == 1;
    const bool converting = record_[kConvert.field] == 1;
    // With both bytes 0, checking the conversion box sends conversion 1, then transmission 1.
    if (!transmitClicked && converting && !transmitting) {
        record_[kTransmit.field] = 1;
        windows_.checkDlgButton(page_, kTransmit.id, platform::kBstChecked);
        return sender.sendQuietly(parameterOf(kTransmit), 1);
    }
    // With both bytes 1, clearing the transmission box sends transmission 0, then conversion 0.
    if (transmitClicked && !transmitting && converting) {
        record_[kConvert.field] = 0;
        windows_.checkDlgButton(page_, kConvert.id, platform::kBstUnchecked);
        return sender.sendQuietly(parameterOf(kConvert), 0);
    }
    return 0;
}

}  // namespace codewick::setup
