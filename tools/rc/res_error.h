#pragma once
// Wording of the reader's refusals, so every message names where the damage is.
#include <cstddef>
#include <string>

#include "host/result.h"
#include "tools/rc/res_entry.h"

namespace tools::rc {

// "offset 0x1A4: <reason>"
host::Failure atOffset(std::size_t offset, const std::string& reason);
// "offset 0x1A4, dialog 101: <reason>"
host::Failure inResource(const ResEntry& entry, const std::string& kind, const std::string& reason);

}  // namespace tools::rc
