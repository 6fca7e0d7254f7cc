/*
 * Runs the application object and returns its result as the program's own.
 */
#include "desktop/desktop_program.h"

#include "desktop/desktop_app.h"

namespace desktop {

std::uint32_t desktopMain(platform::System& system) {
    CDesktopApp app(system);
    return app.run();
}

}  // namespace desktop
