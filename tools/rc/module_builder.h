#pragma once
// Turns the entries of a .res file into one decoded module: dialogs, strings, bitmaps and icons
// are decoded; every other type (numbered such as 1000 or RCDATA, or named) is kept as raw
// bytes. A type and name present twice, in any languages, is refused: a module here has one
// language, and a lookup must never depend on which copy comes first.
#include <span>

#include "host/result.h"
#include "tools/rc/res_entry.h"
#include "tools/rc/res_module.h"

namespace tools::rc {

class ModuleBuilder {
public:
    static host::Result<ResModule> build(std::span<const ResEntry> entries);
    // Reads and decodes .res bytes in one step.
    static host::Result<ResModule> fromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace tools::rc
