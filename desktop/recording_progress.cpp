#include "desktop/recording_progress.h"

namespace desktop {

void RecordingProgress::setRange(std::uint16_t low, std::uint16_t high) {
    low_ = low;
    high_ = high;
    steps_ = 0;
    ++rangesSet_;
}

void RecordingProgress::stepIt() {
    // Only what was asked: how the bar shows a position past its range is the control's affair.
    position_ += step_;
    ++steps_;
}

}  // namespace desktop
