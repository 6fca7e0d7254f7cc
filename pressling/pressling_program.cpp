#include "pressling/pressling_program.h"

namespace pressling {

namespace {

// The scan thread waits on the same name. Created here when Codewick is not running: then the
// event goes again with the handle, and the press leaves nothing behind.
constexpr char16_t kPresslingEventName[] = u"PresslingEvent";

}  // namespace

std::uint32_t presslingMain(platform::System& system) {
    platform::Kernel& kernel = system.kernel();
    // An existing event is opened with its own reset mode and state; one that is already set
    // simply stays set. No result is examined: a failed create makes the set and close fail.
    const platform::Handle event = kernel.createEvent(false, false, kPresslingEventName);
    kernel.setEvent(event);
    kernel.closeHandle(event);
    return 0;
}

}  // namespace pressling
