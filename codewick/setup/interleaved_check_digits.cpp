/*
 * Sets two check boxes from their record bytes and hands a click on either to a change object that
 * reads the new box state, stores it and sends it to the engine.
 */
#include "codewick/setup/interleaved_check_digits.h"

#include "codewick/resources/resource.h"
#include "codewick/setup/interleaved_coupling.h"
#include "platform/controls.h"

namespace codewick::setup {

void InterleavedCheckDigits::show(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    const auto state = [&](settings::Field field) {
        return record_[field] != 0 ? platform::kBstChecked : platform::kBstUnchecked;
    };
    windows.checkDlgButton(page, IDC_I25_TRANSMIT_CHECK,
                           state(settings::interleaved2of5TransmitCheckDigit));
    windows.checkDlgButton(page, IDC_I25_TO_EAN13, state(settings::interleaved2of5ToEan13));
}

bool InterleavedCheckDigits::command(platform::Hwnd page, int id) {
    // Refusing every other id lets the page offer the command to its bindings next.
    if (id != IDC_I25_TRANSMIT_CHECK && id != IDC_I25_TO_EAN13) {
        return false;
    }
    InterleavedCoupling coupling(system_.windows(), page, record_, id);
    changes_.coupled(coupling);
    return true;
}

}  // namespace codewick::setup
