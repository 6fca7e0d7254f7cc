#include "codewick/setup/bound_page.h"

#include "codewick/setup/place_page.h"

namespace codewick::setup {

std::intptr_t BoundPage::BoundPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam) {
    auto& self = *static_cast<BoundPage*>(context);
    switch (message) {
        case platform::kWmInitDialog:
            self.initialise(page);
            return 1;
        case platform::kWmDestroy:
            // The sheet is gone: a refresh has no controls to set until the page is made again.
            self.page_ = platform::kNullHwnd;
            return 0;
        case platform::kWmCommand: {
            // Every notification code counts: the lists' own tests make the idle ones harmless.
            const int id = platform::loWord(wParam);
            const bool handled = (self.rules_ != nullptr && self.rules_->command(page, id)) ||
                                 self.controls_.command(page, id);
            return handled ? 1 : 0;
        }
        case platform::kWmNotify:
            self.controls_.notify(page, reinterpret_cast<const platform::NmHdr*>(lParam));
            return 0;
        default:
            return 0;
    }
}

void BoundPage::initialise(platform::Hwnd page) {
    placePage(system_.windows(), page);
    page_ = page;
    controls_.addItems(page);
    if (rules_ != nullptr) {
        rules_->addItems(page);
    }
    if (slot_.has_value()) {
        refresh_.set(*slot_, &BoundPage::refreshFrom, this);
    }
    refresh();
}

void BoundPage::refreshFrom(void* context) {
    static_cast<BoundPage*>(context)->refresh();
}

void BoundPage::refresh() {
    if (!page_.valid()) {
        return;
    }
    controls_.show(page_);
    if (rules_ != nullptr) {
        rules_->show(page_);
    }
}

}  // namespace codewick::setup
