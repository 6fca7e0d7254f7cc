#pragma once
// A message box as the two window managers show it: the desktop's (Wine's user32, read by the
// inspector) and the simulation's (sim/ui, read from its snapshot), both as window trees in the
// snapshot's JSON form. The layout keeps what a caller of the box decides and a person sees:
// the caption, the message, the buttons with their texts and which is the default, the icon,
// the text's font and the box's size and place on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/win32/support/dialog_layout.h"

namespace talvik::wine {

struct MessageBoxButton {
    std::int64_t id = 0;
    std::string text;
    bool isDefault = false;
    friend bool operator==(const MessageBoxButton&, const MessageBoxButton&) = default;
};

struct MessageBoxLayout {
    std::string caption;
    std::string text;
    std::vector<MessageBoxButton> buttons;  // the visible ones, in creation order
    bool icon = false;                      // a visible icon beside the text
    std::int64_t fontHeight = 0;            // the message's font
    std::int64_t textLines = 0;             // the message's height in lines of its font
    std::int64_t left = 0, top = 0, width = 0, height = 0;
};

// The layout of a message box window of a snapshot or inspector tree.
MessageBoxLayout messageBoxLayoutOf(const nlohmann::json& box);

// The top-level window of a snapshot's "windows" with that handle, or null.
const nlohmann::json* windowOfHandle(const nlohmann::json& windows, std::uint32_t handle);

// The box the simulated handheld shows for messageBox(no owner, text, caption, type); null when
// none shows. (Only the handheld's programs raise message boxes.)
nlohmann::json simulatedMessageBox(const std::string& text, const std::string& caption,
                                   std::uint32_t type);

// The differences between the desktop's box and the simulation's on the handheld machine, one
// line each; the documented differences between the two systems' boxes (message_box_layout.cpp
// lists them) apart. Each box is compared with its place centred in its work area.
LayoutDifferences compareMessageBoxes(const MessageBoxLayout& desktop,
                                      const MessageBoxLayout& simulated);

}  // namespace talvik::wine
