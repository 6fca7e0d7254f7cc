#pragma once
// Marks the calling simulated thread as running program code again, inside a platform call that
// calls back into the program (a window or dialog procedure), for as long as the scope lives; the
// call is taken up again afterwards. See CallScope.
#include "sim/kernel/call_scope.h"

namespace sim::kernel {

class [[nodiscard]] ProgramScope {
public:
    ProgramScope() : wasInside_(CallScope::mark(false)) {}
    ~ProgramScope() { CallScope::restore(wasInside_); }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    bool wasInside_;
};

}  // namespace sim::kernel
