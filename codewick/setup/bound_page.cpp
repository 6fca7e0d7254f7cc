/*
 * Runs the table-driven controls and the optional rules together for one page.
 */
#include "codewick/setup/bound_page.h"

namespace codewick::setup {

void BoundPage::addItems(platform::Hwnd page) {
    controls_.addItems(page);
    if (rules_ != nullptr) {
        rules_->addItems(page);
    }
}

void BoundPage::show(platform::Hwnd page) {
    controls_.show(page);
    // The rules come second, so they have the last word on what the page shows.
    if (rules_ != nullptr) {
        rules_->show(page);
    }
}

bool BoundPage::command(platform::Hwnd page, int id) {
    // A command the rules accept does not reach the bound controls.
    return (rules_ != nullptr && rules_->command(page, id)) || controls_.command(page, id);
}

void BoundPage::notify(platform::Hwnd page, const platform::NmHdr* header) {
    controls_.notify(page, header);
}

}  // namespace codewick::setup
