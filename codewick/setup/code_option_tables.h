#pragma once
// The plain controls of the code options sheet's pages as data: for each page its check boxes,
// lists (with their items in order) and length pairs, each bound to its settings field. What a
// page does beyond these (the UPC/EAN supplement redundancy list, the coupled Interleaved 2 of 5
// boxes) is left out here and handled by the page's own exceptions.
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/sheet_layout.h"

namespace codewick::setup {

// The bindings of a code options page kind (Code39 .. Matrix25); empty for any other kind.
const ControlBindings& codeOptionBindings(PageKind kind);

}  // namespace codewick::setup
