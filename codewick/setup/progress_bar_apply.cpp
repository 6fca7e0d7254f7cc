/*
 * Turns the apply's progress calls into window calls; the box is reached as the bar's parent.
 */
#include "codewick/setup/progress_bar_apply.h"

#include "platform/controls.h"

namespace codewick::setup {

void ProgressBarApply::stepIt() {
    windows_.sendMessage(bar_, platform::kPbmStepIt, 0, 0);
}

void ProgressBarApply::bringBoxToForeground() {
    windows_.setForegroundWindow(windows_.getParent(bar_));
}

}  // namespace codewick::setup
