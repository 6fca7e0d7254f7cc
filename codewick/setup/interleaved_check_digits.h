#pragma once
// The Interleaved/GS1 DataBar page's two coupled boxes, "Transmit Interleaved 2 of 5 Check
// Digit" and "Convert Interleaved 2 of 5 to EAN 13": set from the record with the page, and each
// click run as a coupled change under one hold of the engine lock (InterleavedCoupling).
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/setting_changes.h"
#include "platform/system.h"

namespace codewick::setup {

class InterleavedCheckDigits final : public PageRules {
public:
    InterleavedCheckDigits(platform::System& system, settings::SettingsRecord& record,
                           SettingChanges& changes)
        : system_(system), record_(record), changes_(changes) {}

    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;

private:
    platform::System& system_;
    settings::SettingsRecord& record_;
    SettingChanges& changes_;
};

}  // namespace codewick::setup
