#pragma once
// The dialog's progress control as the target of the copies' progress: each call is one
// synchronous message to the control, sent from whichever worker runs the copy.
#include <cstdint>

#include "desktop/progress_target.h"
#include "platform/classlib/control.h"

namespace desktop {

class ProgressBar final : public ProgressTarget {
public:
    // The control, once the dialog has made it; until then every call does nothing.
    void attach(classlib::Control control) { control_ = control; }
    classlib::Control& control() { return control_; }

    void setRange(std::uint16_t low, std::uint16_t high) override;
    void setStep(std::int32_t step) override;
    void setPosition(std::int32_t position) override;
    void stepIt() override;

private:
    classlib::Control control_;
};

}  // namespace desktop
