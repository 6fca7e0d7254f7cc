#pragma once
// Where a copy to the device reports its progress: the dialog's progress bar, reached through
// these four calls so the remote operations need no window. The installer dialog connects its
// progress control; RecordingProgress keeps what it was told.
#include <cstdint>

namespace desktop {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;

    // The bounds travel as 16-bit values, as the progress control takes them.
    virtual void setRange(std::uint16_t low, std::uint16_t high) = 0;
    virtual void setStep(std::int32_t step) = 0;
    virtual void setPosition(std::int32_t position) = 0;
    // Advances the position by the step.
    virtual void stepIt() = 0;
};

}  // namespace desktop
