/*
 * Turns a built-in class kind into a new control object that the caller owns. Each call makes a
 * separate object, so state held in a control, such as an edit's selection, is not shared between
 * two of them.
 */
#include "sim/ui/controls/control_factory.h"

#include "sim/ui/controls/button_control.h"
#include "sim/ui/controls/combo_box_control.h"
#include "sim/ui/controls/edit_control.h"
#include "sim/ui/controls/menu_bar_control.h"
#include "sim/ui/controls/progress_bar_control.h"
#include "sim/ui/controls/static_control.h"
#include "sim/ui/controls/tab_control.h"
#include "sim/ui/controls/up_down_control.h"

namespace sim::ui {

std::unique_ptr<Control> makeControl(BuiltIn kind) {
    switch (kind) {
        case BuiltIn::Button:
            return std::make_unique<ButtonControl>();
        case BuiltIn::Static:
            return std::make_unique<StaticControl>();
        case BuiltIn::Edit:
            return std::make_unique<EditControl>();
        case BuiltIn::ComboBox:
            return std::make_unique<ComboBoxControl>();
        case BuiltIn::UpDown:
            return std::make_unique<UpDownControl>();
        case BuiltIn::TabControl:
            return std::make_unique<TabControl>();
        case BuiltIn::Progress:
            return std::make_unique<ProgressBarControl>();
        case BuiltIn::MenuBar:
            return std::make_unique<MenuBarControl>();
        // There is no default label, so a compiler that checks switches over enums can point out a
        // new kind without a case.
        case BuiltIn::None:
        case BuiltIn::Dialog:
            break;
    }
    // Callers must allow for null; commonMessage, for one, tests self.control before painting.
    return nullptr;
}

}  // namespace sim::ui
