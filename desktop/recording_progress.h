#pragma once
// A progress target that only remembers what it was told: the last range, step and position,
// and how many times it was stepped since the range was last set. It stands in for the dialog's
// progress bar until one is connected, and lets tests read what a copy reported. It allocates
// nothing.
#include <cstdint>

#include "desktop/progress_target.h"

namespace desktop {

class RecordingProgress final : public ProgressTarget {
public:
    void setRange(std::uint16_t low, std::uint16_t high) override;
    void setStep(std::int32_t step) override { step_ = step; }
    void setPosition(std::int32_t position) override { position_ = position; }
    void stepIt() override;

    std::uint16_t low() const { return low_; }
    std::uint16_t high() const { return high_; }
    std::int32_t step() const { return step_; }
    std::int32_t position() const { return position_; }
    std::uint32_t steps() const { return steps_; }
    std::uint32_t rangesSet() const { return rangesSet_; }

private:
    std::uint16_t low_ = 0;
    std::uint16_t high_ = 100;  // a fresh progress control's range
    std::int32_t step_ = 10;
    std::int32_t position_ = 0;
    std::uint32_t steps_ = 0;
    std::uint32_t rangesSet_ = 0;
};

}  // namespace desktop
