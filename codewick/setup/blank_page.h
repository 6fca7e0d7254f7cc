#pragma once
// A page whose controls are not built yet: it only places itself in the tab control. The 1D
// Code Types page's stand-in also opens the code options sheet from its "Options" button, so
// that sheet can be reached.
#include <cstdint>

#include "platform/system.h"

namespace codewick::setup {

class BlankPage {
public:
    using OpenSheet = void (*)(void* context, platform::Hwnd owner);

    explicit BlankPage(platform::System& system, OpenSheet openOptions = nullptr,
                       void* openContext = nullptr)
        : system_(system), openOptions_(openOptions), openContext_(openContext) {}

    static std::intptr_t BlankPageProc(void* context, platform::Hwnd page, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam);

private:
    platform::System& system_;
    OpenSheet openOptions_;
    void* openContext_;
};

}  // namespace codewick::setup
