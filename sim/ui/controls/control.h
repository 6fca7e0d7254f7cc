#pragma once
// A built-in control: the behaviour behind one of the control classes, run as the window's
// procedure on the window's own thread. Each control reports to its parent exactly as the
// platform's controls do: commands with their notification codes, or notifications.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"

namespace sim::ui {

class Window;
class WindowStation;

// What a person sees of a control; fields that do not apply keep their defaults.
struct ControlState {
    std::string kind;  // "button", "checkbox", "radio", "groupbox", "static", "edit", ...
    int check = -1;    // check boxes and radio buttons: 0 or 1
    bool pushed = false;
    int selection = -1;  // combo boxes and tab controls
    std::vector<std::u16string> items;
    bool dropped = false;
    int rangeMin = 0;  // up-down controls and progress bars
    int rangeMax = 0;
    int position = 0;
    int step = 0;
    bool readOnly = false;
    std::uint32_t imageResource = 0;  // statics showing a bitmap or icon from a template
    std::uint32_t imageHandle = 0;
    std::vector<platform::Rect> itemRects;  // tab items, in the control's client coordinates
};

class Control {
public:
    virtual ~Control() = default;
    // Messages the control does not take go to the default window procedure.
    virtual platform::LResult handle(WindowStation& station, Window& self, std::uint32_t message,
                                     platform::WParam wParam, platform::LParam lParam) = 0;
    virtual void describe(WindowStation& station, const Window& self,
                          ControlState& state) const = 0;
    // Paints what needs painting (kWmPaint); a control that shows nothing only validates it.
    virtual void paint(WindowStation& station, Window& self) const;
};

// What every control does with the messages it leaves: the font it is given, painting (through
// its paint), and the rest as the default window procedure does it.
platform::LResult commonMessage(WindowStation& station, Window& self, std::uint32_t message,
                                platform::WParam wParam, platform::LParam lParam);
// A tap on a control brings its window to the front and, for controls that take it, the focus.
void tapped(WindowStation& station, Window& self, bool takesFocus);

// Sends the parent a command from the control (its id in the low word, `code` in the high).
void notifyParent(WindowStation& station, const Window& self, std::uint16_t code);
// Sends the parent kWmNotify with `header` filled in for the control; returns the parent's
// answer.
platform::LResult notifyParent(WindowStation& station, const Window& self, platform::NmHdr& header,
                               std::int32_t code);

}  // namespace sim::ui
