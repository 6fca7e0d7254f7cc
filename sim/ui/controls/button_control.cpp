#include "sim/ui/controls/button_control.h"

#include "platform/controls.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

std::uint32_t buttonType(const Window& w) {
    return w.style & platform::kBsTypeMask;
}

bool checkable(std::uint32_t type) {
    return type == platform::kBsCheckBox || type == platform::kBsAutoCheckBox ||
           type == platform::kBsRadioButton || type == platform::kBsAutoRadioButton || type == 5 ||
           type == 6;  // the three-state boxes
}

}  // namespace

platform::LResult ButtonControl::handle(WindowStation& station, Window& self, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam) {
    const std::uint32_t type = buttonType(self);
    switch (message) {
        case platform::kBmGetCheck:
            return checkable(type) ? check_ : 0;
        case platform::kBmSetCheck:
            if (checkable(type)) {
                check_ = static_cast<std::uint32_t>(wParam);
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kBmGetState:
            return check_ | (pushed_ ? platform::kBstPushed : 0) |
                   (station.windows().focus == self.handle ? platform::kBstFocus : 0);
        case platform::kBmSetState:
            pushed_ = wParam != 0;
            return 0;
        case platform::kBmSetStyle:
            self.style = (self.style & 0xFFFF0000u) | platform::loWord(wParam);
            if (lParam != 0) {
                station.placement().invalidate(self, false);
            }
            return 0;
        case platform::kBmClick:
            if (type != platform::kBsGroupBox) {
                click(station, self);
            }
            return 0;
        case platform::kWmLButtonDown:
            if (type == platform::kBsGroupBox) {
                return 0;
            }
            pushed_ = true;
            tapped(station, self, true);
            return 0;
        case platform::kWmLButtonUp:
            if (pushed_) {
                pushed_ = false;
                click(station, self);
            }
            return 0;
        case platform::kWmSetFocus:
        case platform::kWmKillFocus:
            if ((self.style & platform::kBsNotify) != 0) {
                notifyParent(station, self,
                             message == platform::kWmSetFocus ? platform::kBnSetFocus
                                                              : platform::kBnKillFocus);
            }
            return 0;
        default:
            return commonMessage(station, self, message, wParam, lParam);
    }
}

void ButtonControl::click(WindowStation& station, Window& self) {
    const std::uint32_t type = buttonType(self);
    if (type == platform::kBsAutoCheckBox) {
        check_ = check_ == platform::kBstChecked ? platform::kBstUnchecked : platform::kBstChecked;
        station.placement().invalidate(self, false);
    } else if (type == platform::kBsAutoRadioButton) {
        check_ = platform::kBstChecked;
        station.placement().invalidate(self, false);
        clearGroup(station, self);
    }
    // The parent may destroy this button while it handles the command: nothing follows it.
    notifyParent(station, self, platform::kBnClicked);
}

void ButtonControl::clearGroup(WindowStation& station, Window& self) {
    WindowManager& windows = station.windows();
    Window* parent = windows.parentOf(self);
    if (parent == nullptr) {
        return;
    }
    const std::vector<platform::Hwnd> siblings = parent->children;
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != self.handle) {
        ++at;
    }
    std::size_t start = at;
    while (start > 0) {
        Window* w = windows.find(siblings[start]);
        if (w != nullptr && (w->style & platform::kWsGroup) != 0) {
            break;
        }
        --start;
    }
    for (std::size_t i = start; i < siblings.size(); ++i) {
        Window* w = windows.find(siblings[i]);
        if (w == nullptr) {
            continue;
        }
        if (i > at && (w->style & platform::kWsGroup) != 0) {
            break;
        }
        if (w != &self && w->windowClass->builtIn == BuiltIn::Button &&
            buttonType(*w) == platform::kBsAutoRadioButton) {
            station.router().send(station.caller(), w->handle, platform::kBmSetCheck,
                                  platform::kBstUnchecked, 0);
        }
    }
}

void ButtonControl::describe(WindowStation&, const Window& self, ControlState& state) const {
    switch (buttonType(self)) {
        case platform::kBsCheckBox:
        case platform::kBsAutoCheckBox:
        case 5:
        case 6:
            state.kind = "checkbox";
            state.check = static_cast<int>(check_);
            break;
        case platform::kBsRadioButton:
        case platform::kBsAutoRadioButton:
            state.kind = "radio";
            state.check = static_cast<int>(check_);
            break;
        case platform::kBsGroupBox:
            state.kind = "groupbox";
            break;
        default:
            state.kind = "button";
            break;
    }
    state.pushed = pushed_;
}

}  // namespace sim::ui
