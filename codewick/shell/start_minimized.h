#pragma once
// HKEY_LOCAL_MACHINE "Software\Veltra\Codewick" "StartMinimized": a 4-byte value that, when not
// 0, starts the main window minimised. A missing key or value means: shown.
#include "platform/registry.h"

namespace codewick::shell {

bool startMinimized(platform::Registry& registry);

}  // namespace codewick::shell
