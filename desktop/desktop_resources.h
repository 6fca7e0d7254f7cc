#pragma once
// The resource tables built from TalvikDesktop's scripts: its own, and its two language modules,
// which the PC provides as "OSStringENU.dll" and "OSStringDEU.dll".
#include "platform/resources.h"

namespace desktop {

extern const platform::ResourceTable kDesktopResources;
extern const platform::ResourceTable kOSStringENU;
extern const platform::ResourceTable kOSStringDEU;

}  // namespace desktop
