#pragma once
// A dialog's layout as the two window managers make it from one template: the desktop's
// (Wine's user32, read by the inspector) and the simulation's (sim/ui, read from its snapshot),
// both given as window trees in the snapshot's JSON form. The layout keeps what a template
// decides: the dialog's style, client size and font, and each of its controls' class, id, text,
// styles, rectangle in the dialog's client coordinates and font height.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "sim/ui/display_profile.h"

namespace talvik::wine {

struct ControlLayout {
    std::int64_t id = 0;
    std::string className;
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t fontHeight = 0;  // 0: no font of its own
    bool visible = false;
};

struct DialogLayout {
    std::string className;
    std::string caption;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int64_t left = 0;  // the dialog's own place: on the screen, or in its parent
    std::int64_t top = 0;
    bool topLevel = false;
    std::int64_t width = 0;  // with the frame
    std::int64_t height = 0;
    std::int64_t frame = 0;  // the frame's width on the left, the right and the bottom
    std::int64_t clientWidth = 0;
    std::int64_t clientHeight = 0;
    std::int64_t fontHeight = 0;
    std::vector<ControlLayout> controls;  // the dialog's own controls, in creation order
};

// Template `id` of a program's resources; an empty template when there is none.
const platform::DialogTemplate& templateOf(const platform::ResourceTable& resources,
                                           std::uint16_t id);

// The layout of a dialog window of a snapshot or inspector tree.
DialogLayout layoutOf(const nlohmann::json& dialog);
// The first dialog in a tree of windows (a snapshot's "windows" or a window with "controls"),
// or null.
const nlohmann::json* firstDialog(const nlohmann::json& windows);

// The dialog made in the simulation from template `id` of `resources`, on the machine `pc` or
// the handheld, by a program whose procedure does nothing (a page on a pop-up parent the size
// of the screen, as the inspector makes it); null when it cannot be made.
nlohmann::json simulatedDialog(const platform::ResourceTable& resources, std::uint16_t id, bool pc);

// The differences between the desktop's layout and the simulation's of one template, one line
// each. Positions are compared after each side's dialog base units: a control placed as its
// template says on both sides agrees even where the two dialog fonts differ. Documented
// differences between the handheld and a desktop (dialog_layout.cpp lists them) go apart.
// `dpi` is the screen's resolution on both sides (the desktop asks for its fonts by it):
// kHandheldDpi or kPcDpi, as the Wine machines are made.
inline constexpr std::int32_t kHandheldDpi = sim::ui::handheldDisplayProfile().dpi;
inline constexpr std::int32_t kPcDpi = sim::ui::pcDisplayProfile().dpi;
struct LayoutDifferences {
    std::vector<std::string> unexpected;
    std::vector<std::string> documented;
};
LayoutDifferences compareLayouts(const DialogLayout& desktop, const DialogLayout& simulated,
                                 const platform::DialogTemplate& dialog, std::int32_t dpi);

}  // namespace talvik::wine
