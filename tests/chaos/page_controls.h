#pragma once
// Every control of the setup sheet's setting pages and of the code options sheet's pages that a
// person changes a setting with, as data: where it is, how it is worked, which bytes of the
// settings record it stores and which engine parameters it sends, and how its page shows those
// bytes. The settings journey draws its changes from this table; the check at the end of the run
// reads every control through the operator and holds it against the record by these rules.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codewick/settings/settings_fields.h"
#include "codewick/settings/settings_record.h"

namespace chaos {

enum class Sheet { Setup, CodeOptions };

enum class ControlKind {
    Box,         // check box showing its byte as its check state
    NonzeroBox,  // check box checked for any nonzero byte (it stores 0 or 2)
    List,        // drop-down list; item i stands for the value low + i, up to high
    Length,      // number field with its up-down at id + 1, low..high
    Tenths,      // as Length, the field showing tenths ("3.0")
    Radio,       // radio button checked when its byte equals low
    Icon,        // picture that works like the radio button of value low; shows nothing
    Character,   // character list of the data format page, shown when the layout has bit low
    DataBar,     // the GS1 DataBar box: three bytes and parameters in one stream
    Pair,        // box of an inverse pair; field/parameter the enable byte, second the mode,
                 // low 0 for the normal box and 1 for the inverse box
};

inline constexpr std::uint16_t kNoParameter = 0xFFFF;

struct PageControl {
    Sheet sheet;
    int tab;
    std::uint32_t id;
    ControlKind kind;
    codewick::settings::Field field;
    std::uint16_t parameter;
    int low = 0;
    int high = 1;
    // A coupled box's partner, or an inverse pair's mode byte; kNoParameter when none.
    codewick::settings::Field secondField = codewick::settings::Field{0};
    std::uint16_t secondParameter = kNoParameter;
};

std::span<const PageControl> pageControls();

// A byte a control stores and the parameter it goes to the engine with.
struct SentSetting {
    codewick::settings::Field field;
    std::uint16_t parameter;
};
// The settings a change of the control may send; empty for the wedge's own settings.
std::vector<SentSetting> sentSettings(const PageControl& control);

// What the operator reads of a control.
struct ControlReading {
    int check = 0;
    int selection = -1;
    std::u16string text;
    bool visible = true;
    // A character list's label (the control before it), greyed while the list is hidden.
    bool labelEnabled = true;
};

// Where the reading disagrees with the record by the page's display rules, in words; empty when
// it agrees.
std::optional<std::string> displayMismatch(const PageControl& control,
                                           const codewick::settings::SettingsRecord& record,
                                           const ControlReading& reading);

}  // namespace chaos
