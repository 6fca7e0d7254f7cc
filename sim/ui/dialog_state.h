#pragma once
// What a dialog window keeps beyond an ordinary window: its procedure and context, the result
// of the message being handled, its font and base units, and, while modal, how it ends.
#include <cstdint>

#include "platform/windows.h"

namespace sim::ui {

struct DialogState {
    platform::DialogProc procedure = nullptr;
    void* context = nullptr;
    platform::LParam msgResult = 0;
    platform::LParam user = 0;
    platform::Hfont font;
    bool ownsFont = false;
    std::int32_t baseUnitX = 0;  // pixels of 4 horizontal dialog units
    std::int32_t baseUnitY = 0;  // pixels of 8 vertical dialog units
    std::uint32_t defaultId = platform::kIdOk;
    platform::Hwnd savedFocus;
    bool modal = false;
    bool ended = false;
    std::intptr_t result = 0;
    platform::Hwnd disabledOwner;  // the owner a modal loop disabled, enabled again at its end
    bool messageBox = false;
};

}  // namespace sim::ui
