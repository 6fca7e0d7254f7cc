#pragma once
// The Win32 backend's tests run as one Windows program under Wine; they reach the backend as a
// program does, through one System made for the whole run (a program has one for its life).
#include "win32/backend/win32_system.h"

namespace win32::testing {

platform::System& testSystem();

}  // namespace win32::testing
