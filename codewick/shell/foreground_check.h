#pragma once
// Whether a long-running box may come to the front: not while the device's welcome screen is
// in front. The welcome screen is found by the class of the foreground window's parent, whose
// name begins with "WELCOME".
#include "platform/windows.h"

namespace codewick::shell {

bool mayTakeForeground(platform::Windows& windows);

}  // namespace codewick::shell
