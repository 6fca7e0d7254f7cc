#pragma once
// The status line target: the read-only edit of the sheet in front, which receives every
// settings text and the Profiles page's texts. The sheets set it as they open (and the code
// options sheet puts the former one back as it goes); pages read it at the moment they send.
// It is not cleared when the setup sheet closes: nothing sends while no sheet is open.
#include "platform/windows.h"

namespace codewick::setup {

class StatusLine {
public:
    platform::Hwnd target() const { return target_; }
    void setTarget(platform::Hwnd target) { target_ = target; }

private:
    platform::Hwnd target_ = platform::kNullHwnd;
};

}  // namespace codewick::setup
