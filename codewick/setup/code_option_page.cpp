/*
 * Handles the messages of one options page: creation fills it, commands and arrow notifications go
 * to the bound controls, and commands those do not know go on to the exceptions.
 */
#include "codewick/setup/code_option_page.h"

#include "codewick/setup/place_page.h"
#include "platform/messages.h"

namespace codewick::setup {

std::intptr_t CodeOptionPage::CodeOptionPageProc(void* context, platform::Hwnd page,
                                                 std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam) {
    auto& self = *static_cast<CodeOptionPage*>(context);
    switch (message) {
        case platform::kWmInitDialog:
            self.initialise(page);
            return 1;
        case platform::kWmCommand:
            // Every notification code counts: the list patterns ignore those that change nothing.
            return self.command(page, platform::loWord(wParam)) ? 1 : 0;
        case platform::kWmNotify:
            // The arrows' proposals are never refused; the up-down position is not read.
            self.controls_.notify(page, reinterpret_cast<const platform::NmHdr*>(lParam));
            return 0;
        default:
            return 0;
    }
}

void CodeOptionPage::initialise(platform::Hwnd page) {
    placePage(system_.windows(), page);
    // The items must be in the lists before show selects one by index. This step appends, so it
    // must run once per created page.
    controls_.addItems(page);
    controls_.show(page);
    // The exceptions run last and find the bound controls already set.
    if (exceptions_ != nullptr) {
        exceptions_->initialise(page);
    }
}

// The bound controls come first here, so an exception never sees the command of a control that is
// in the tables.
bool CodeOptionPage::command(platform::Hwnd page, int id) {
    if (controls_.command(page, id)) {
        return true;
    }
    return exceptions_ != nullptr && exceptions_->command(page, id);
}

}  // namespace codewick::setup
