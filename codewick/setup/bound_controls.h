#pragma once
// A page's plain controls as data: check boxes that store 0 or 1, drop-down lists whose
// selected index is the value, and length fields with the up-down arrows beside them. Each
// binding names a control and its settings field; the engine parameter and the range come from
// the field table. A page keeps its tables as constants and its code holds only its exceptions.
//
// Used on the user-interface thread by the pages that show settings.
#include <cstdint>
#include <span>

#include "codewick/settings/settings_fields.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/setting_changes.h"
#include "platform/windows.h"

namespace codewick::setup {

struct BoundBox {
    int id;
    settings::Field field;
};

// The items in list order; the value stored and sent is the index.
struct BoundList {
    int id;
    settings::Field field;
    std::span<const char16_t* const> items;
};

// A read-only number field; its up-down control's id is the field's id plus one.
struct BoundLength {
    int id;
    settings::Field field;
};

struct ControlBindings {
    std::span<const BoundBox> boxes;
    std::span<const BoundList> lists;
    std::span<const BoundLength> lengths;
};

class BoundControls {
public:
    BoundControls(platform::Windows& windows, SettingChanges& changes,
                  const settings::SettingsRecord& record, const ControlBindings& bindings)
        : windows_(windows), changes_(changes), record_(record), bindings_(bindings) {}

    // Fills the lists item by item: the first item into every list, then the second, and so on.
    void addItems(platform::Hwnd page) const;
    // Sets every bound control from the settings record.
    void show(platform::Hwnd page) const;
    // A command from a bound box or list changes its setting; false for any other control.
    bool command(platform::Hwnd page, int id) const;
    // An arrow of a bound length's up-down control; false for any other notification.
    bool notify(platform::Hwnd page, const platform::NmHdr* header) const;

private:
    platform::Windows& windows_;
    SettingChanges& changes_;
    const settings::SettingsRecord& record_;
    ControlBindings bindings_;
};

}  // namespace codewick::setup
