/*
 * Translates progress calls into control messages and stores no range, step or position itself;
 * that state lives in the control.
 */
#include "desktop/progress_bar.h"

#include "platform/controls.h"

namespace desktop {

void ProgressBar::setRange(std::uint16_t low, std::uint16_t high) {
    // Both bounds share one parameter, low in its lower 16 bits.
    control_.send(platform::kPbmSetRange, 0, platform::makeLParam(low, high));
}

void ProgressBar::setStep(std::int32_t step) {
    control_.send(platform::kPbmSetStep, static_cast<platform::WParam>(step), 0);
}

void ProgressBar::setPosition(std::int32_t position) {
    control_.send(platform::kPbmSetPos, static_cast<platform::WParam>(position), 0);
}

void ProgressBar::stepIt() {
    control_.send(platform::kPbmStepIt, 0, 0);
}

}  // namespace desktop
