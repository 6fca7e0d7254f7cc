#pragma once
// The resource tables generated from sample.rc, for tests of the resource build and of
// dialogs, controls and drawing made from templates.
#include "platform/resources.h"

namespace sim::ui::sample {

extern const platform::ResourceTable kSampleResources;

}  // namespace sim::ui::sample
