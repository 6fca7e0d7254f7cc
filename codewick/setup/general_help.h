#pragma once
// The help dialog of the General page: what pick list mode and the consecutive read levels do.
// Its texts are all in its template; the procedure only gives it a soft-key bar and a Done
// button, and closes it on Done. Several can be open at once, so each keeps its own menu bar
// in its dialog's user word rather than in this object.
#include <cstdint>

#include "platform/system.h"

namespace codewick::setup {

class GeneralHelp {
public:
    explicit GeneralHelp(platform::System& system) : system_(system) {}
    GeneralHelp(const GeneralHelp&) = delete;
    GeneralHelp& operator=(const GeneralHelp&) = delete;

    // Opens a help dialog owned by `owner`, without its caption.
    void open(platform::Hwnd owner);

    std::intptr_t GeneralHelpProc(platform::Hwnd dialog, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam);

private:
    void initialise(platform::Hwnd dialog);
    void destroyed(platform::Hwnd dialog);

    platform::System& system_;
};

}  // namespace codewick::setup
