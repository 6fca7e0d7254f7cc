#pragma once
// Code 39 and Trioptic Code 39 are never both on: a click on either box stores and sends its
// state, and when that send went through and both are now on, the other box is cleared, its
// byte set to 0 and its parameter sent with 0, all under one hold of the engine lock. Clearing
// a box never touches the other one.
//
// Made for one click on the user-interface thread and given to SettingChanges::coupled.
#include <cstddef>
#include <cstdint>

#include "codewick/settings/settings_record.h"
#include "codewick/setup/coupled_change.h"
#include "platform/windows.h"

namespace codewick::setup {

class Code39Coupling final : public CoupledChange {
public:
    // `clickedId` is the Code 39 or the Trioptic Code 39 box of `page`.
    Code39Coupling(platform::Windows& windows, platform::Hwnd page,
                   settings::SettingsRecord& record, int clickedId);

    void restoreControls() override;
    std::uint32_t apply(QuietSender& sender) override;

private:
    platform::Windows& windows_;
    platform::Hwnd page_;
    settings::SettingsRecord& record_;
    // Indices into the pair: the box clicked and the one it may clear.
    std::size_t clicked_;
    std::size_t other_;
};

}  // namespace codewick::setup
