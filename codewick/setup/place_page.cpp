/*
 * Moves a page to (4, 47) in its parent's client area, leaving 4 pixels free at the right and
 * bottom.
 */
#include "codewick/setup/place_page.h"

namespace codewick::setup {

void placePage(platform::Windows& windows, platform::Hwnd page) {
    platform::Rect client;
    windows.getClientRect(windows.getParent(page), &client);
    windows.moveWindow(page, kPageLeft, kPageTop, client.width() - kPageWidthMargin,
                       client.height() - kPageHeightMargin, false);
}

}  // namespace codewick::setup
