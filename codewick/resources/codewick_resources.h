#pragma once
// Codewick's resource table, compiled from codewick.rc.
#include "platform/resources.h"

namespace codewick {
extern const platform::ResourceTable kCodewickResources;
}  // namespace codewick
