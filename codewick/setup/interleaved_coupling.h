#pragma once
// One click on the Interleaved 2 of 5 page's "Transmit ... Check Digit" or "Convert ... to
// EAN 13" box, as a coupled change: converting to EAN-13 needs the check digit transmitted, so
// switching the conversion on also switches the transmission on, and switching the
// transmission off also switches the conversion off. Nothing else changes the other box, and a
// failed first send leaves it alone. Made on the stack for the one click.
#include <cstdint>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/coupled_change.h"
#include "platform/windows.h"

namespace codewick::setup {

class InterleavedCoupling final : public CoupledChange {
public:
    // `clickedBox` is IDC_I25_TRANSMIT_CHECK or IDC_I25_TO_EAN13.
    InterleavedCoupling(platform::Windows& windows, platform::Hwnd page,
                        settings::SettingsRecord& record, int clickedBox)
        : windows_(windows), page_(page), record_(record), clickedBox_(clickedBox) {}

    void restoreControls() override;
    std::uint32_t apply(QuietSender& sender) override;

private:
    platform::Windows& windows_;
    platform::Hwnd page_;
    settings::SettingsRecord& record_;
    int clickedBox_;
};

}  // namespace codewick::setup
