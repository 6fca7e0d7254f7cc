#include "codewick/scanning/scan_redirect.h"

namespace codewick::scanning {

bool ScanRedirect::redirectScan() {
    // Read once: the page may empty it meanwhile.
    const platform::Hwnd page = testScanWindow_;
    if (!page.valid() || page_ == nullptr) {
        return false;
    }
    page_->sendScanCommand(page);
    return true;
}

}  // namespace codewick::scanning
