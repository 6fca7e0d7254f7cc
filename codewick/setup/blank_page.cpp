/*
 * Places the page when its dialog is created and afterwards only passes the options button's
 * command to the callback it was built with.
 */
#include "codewick/setup/blank_page.h"

#include "codewick/resources/resource.h"
#include "codewick/setup/place_page.h"

namespace codewick::setup {

std::intptr_t BlankPage::BlankPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam) {
    auto& self = *static_cast<BlankPage*>(context);
    if (message == platform::kWmInitDialog) {
        placePage(self.system_.windows(), page);
        return 1;
    }
    // Without a callback the button's command is reported as not handled, like every other
    // message.
    if (message == platform::kWmCommand && self.openOptions_ != nullptr &&
        platform::loWord(wParam) == IDC_CODE_OPTIONS_BUTTON) {
        self.openOptions_(self.openContext_, page);
        return 1;
    }
    return 0;
}

}  // namespace codewick::setup
