#pragma once
// Placing a page inside its sheet's tab control, below the tab strip: every page calls it
// first when it is initialised.
#include "platform/windows.h"

namespace codewick::setup {

// Offsets that suit the handheld's tab control with the sheets' tab metrics.
inline constexpr int kPageLeft = 4;
inline constexpr int kPageTop = 47;
inline constexpr int kPageWidthMargin = 8;
inline constexpr int kPageHeightMargin = 51;

void placePage(platform::Windows& windows, platform::Hwnd page);

}  // namespace codewick::setup
