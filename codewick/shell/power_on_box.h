#pragma once
// The power-on box as the start-up thread drives it: its status text (static 1004), its progress
// bar (1003) and its closing. Each call is a synchronous message to the box, served by the
// user-interface thread from the box's modal loop. Codewick's windows implement it.
#include "codewick/settings/settings_feedback.h"

namespace codewick::shell {

// The bar's range: 30 steps of warm-up and one step per stream of the full apply.
inline constexpr int kProgressRangeHigh = 35;

class PowerOnBox : public settings::ApplyProgress {
public:
    virtual void setStatusText(const char16_t* text) = 0;
    virtual void setProgressRange(int low, int high) = 0;
    virtual void setProgressStep(int step) = 0;
    virtual void setProgressPosition(int position) = 0;
    // Hides the box before an error message is shown.
    virtual void hide() = 0;
    // Sends the box its close message; the box's modal loop ends.
    virtual void close() = 0;
};

}  // namespace codewick::shell
