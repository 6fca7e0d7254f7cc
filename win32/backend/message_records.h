#pragma once
// Messages between the platform's records and the desktop's: queued messages (the window is
// 32 bits on the platform, a pointer on the desktop) and the handles some messages carry in
// their arguments, which the platform passes as 32-bit values and the desktop wants widened.
// Records inside messages that both sides lay out alike (notification headers, tab items,
// rectangles) pass as they are.
#include <windows.h>

#include "platform/windows.h"

namespace win32 {

MSG nativeMessage(const platform::Msg& msg);
platform::Msg platformMessage(const MSG& msg);

// A message's arguments as the desktop takes them.
WPARAM desktopWParam(UINT message, WPARAM wParam);
LPARAM desktopLParam(UINT message, LPARAM lParam);

}  // namespace win32
