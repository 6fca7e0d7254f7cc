#pragma once
// One of the 2D page's pairs of boxes, "normal" and "inverse", over two settings: an enable
// byte and an inverse-mode byte (0 normal symbols only, 1 inverse only, 2 both). A click on
// either box is a coupled change: the enable parameter, then the mode parameter, under one
// hold of the engine lock, so that no scan comes between the two.
//
// The boxes show the pair by one rule, on refresh and when a busy engine refuses a click:
// enable 0 clears both, mode 1 checks only the inverse box, mode 2 both, any other mode only
// the normal box. A successful or failed change leaves the boxes as they were clicked, which
// is the picture the rule gives for the bytes stored.
#include <cstdint>

#include "codewick/settings/settings_fields.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/coupled_change.h"
#include "platform/windows.h"

namespace codewick::setup {

struct InversePair {
    int normalBox;
    int inverseBox;
    settings::Field enable;
    settings::Field mode;
};

class InversePairChange final : public CoupledChange {
public:
    InversePairChange(platform::Windows& windows, platform::Hwnd page,
                      settings::SettingsRecord& record, const InversePair& pair)
        : windows_(windows), page_(page), record_(record), pair_(pair) {}

    // Sets both boxes from the stored bytes.
    void show();

    void restoreControls() override { show(); }
    std::uint32_t apply(QuietSender& sender) override;

private:
    bool checked(int box);

    platform::Windows& windows_;
    platform::Hwnd page_;
    settings::SettingsRecord& record_;
    InversePair pair_;
};

}  // namespace codewick::setup
