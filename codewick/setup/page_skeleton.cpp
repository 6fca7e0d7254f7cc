#include "codewick/setup/page_skeleton.h"

#include "codewick/setup/place_page.h"
#include "platform/context_procedure.h"

namespace codewick::setup {

PageHandler PageSkeleton::handler() {
    return platform::bind<&PageSkeleton::procedure>(this);
}

std::intptr_t PageSkeleton::procedure(platform::Hwnd page, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::kWmInitDialog:
            initialise(page);
            return 1;
        case platform::kWmDestroy:
            // The sheet is gone: a refresh has no controls to set until the page is made again.
            page_ = platform::kNullHwnd;
            return 0;
        case platform::kWmCommand:
            // Every notification code counts: a command that changes nothing ends at the
            // page's own comparison with what it stored or showed last.
            return command(page, platform::loWord(wParam)) ? 1 : 0;
        case platform::kWmNotify:
            notify(page, reinterpret_cast<const platform::NmHdr*>(lParam));
            return 0;
        default:
            return 0;
    }
}

void PageSkeleton::initialise(platform::Hwnd page) {
    placePage(system_.windows(), page);
    page_ = page;
    addItems(page);
    if (slot_.has_value()) {
        refresh_.set(*slot_, platform::bind<&PageSkeleton::refresh>(this));
    }
    refresh();
}

void PageSkeleton::refresh() {
    if (page_.valid()) {
        show(page_);
    }
}

}  // namespace codewick::setup
