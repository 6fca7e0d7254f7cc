#pragma once
// The resource tables generated from resources/lock.rc: bitmaps 100 to 103 and the screen
// layout record (name 150, type 1000). The program table hands them to TalvikLock's processes.
#include "platform/resources.h"

namespace lock {

extern const platform::ResourceTable kLockResources;

}  // namespace lock
