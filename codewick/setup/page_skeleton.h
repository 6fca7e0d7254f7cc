#pragma once
// The life every page that shows settings shares (User, General, Data Format and the bound
// pages): on initialisation it places itself in the tab control, keeps its window, fills its
// lists, registers its refresh routine (when it has one) and shows the settings record; when
// destroyed it forgets its window, so a refresh while no sheet is open sets nothing; commands
// and notifications go to the page. A page gives what is its own: its lists, how it shows the
// record, and what its controls do.
//
// Used on the user-interface thread.
#include <cstdint>
#include <optional>

#include "codewick/setup/page_directory.h"
#include "codewick/setup/page_refresh.h"
#include "platform/system.h"

namespace codewick::setup {

class PageSkeleton {
public:
    PageSkeleton(const PageSkeleton&) = delete;
    PageSkeleton& operator=(const PageSkeleton&) = delete;
    virtual ~PageSkeleton() = default;

    // The page's dialog procedure, with this page as its context.
    PageHandler handler();
    // Sets every control from the settings record; nothing while the page does not exist.
    void refresh();

protected:
    // `slot` is where the page's refresh routine goes; none for a page without one.
    PageSkeleton(platform::System& system, PageRefresh& refresh, std::optional<RefreshedPage> slot)
        : system_(system), refresh_(refresh), slot_(slot) {}

    platform::System& system() const { return system_; }

    // What a page gives, each called with the page's window.
    // Once, when the page is made, before the record is first shown.
    virtual void addItems(platform::Hwnd /*page*/) {}
    // Sets every control from the settings record.
    virtual void show(platform::Hwnd page) = 0;
    // True for a command the page handled.
    virtual bool command(platform::Hwnd page, int id) = 0;
    // A notification from one of the page's controls (an up-down arrow).
    virtual void notify(platform::Hwnd /*page*/, const platform::NmHdr* /*header*/) {}

private:
    std::intptr_t procedure(platform::Hwnd page, std::uint32_t message, platform::WParam wParam,
                            platform::LParam lParam);
    void initialise(platform::Hwnd page);

    platform::System& system_;
    PageRefresh& refresh_;
    std::optional<RefreshedPage> slot_;
    platform::Hwnd page_ = platform::kNullHwnd;
};

}  // namespace codewick::setup
