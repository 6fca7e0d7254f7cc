#pragma once
// The Composite/Postal Code Types page: the composite symbologies (CC-C, CC-A/B, TLC-39) with
// the UPC linking mode, and the postal symbologies with their check digit options. Every
// control is bound to one settings field and sent at once; the page is its tables.
#include "codewick/setup/bound_page.h"
#include "platform/system.h"

namespace codewick::setup {

class CompositePostalPage {
public:
    CompositePostalPage(platform::System& system, const BoundPageParts& parts);

    PageHandler handler() { return page_.handler(); }

private:
    BoundPage page_;
};

}  // namespace codewick::setup
