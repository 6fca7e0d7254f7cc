/*
 * Ties the kit's program ids to their entry points and gives drivers a way to name programs and to
 * end Codewick. The ids registered by addKitPrograms are the same constants the installers put
 * into the program images, which is how a started image leads to its entry.
 */
#include "kit/kit_programs.h"

#include "codewick/resources/codewick_resources.h"
#include "codewick/shell/codewick_program.h"
#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "lock/lock_resources.h"
#include "pressling/pressling_program.h"
#include "sim/ui/driver/window_inspector.h"
#include "sim/ui/window_station.h"

namespace kit {

// The extern declarations in the header give these constants external linkage; without them
// constexpr would keep each one private to its file.
constexpr KitProgram kCodewick = {"codewick", codewick::shell::kCodewickProgramId,
                                  codewick::shell::kCodewickImagePath};
constexpr KitProgram kPressling = {"pressling", pressling::kPresslingProgramId,
                                   pressling::kPresslingImagePath};
constexpr KitProgram kDesktop = {"desktop", desktop::kDesktopProgramId,
                                 desktop::kDesktopImagePath};

namespace {

// kDesktop is left out because it runs on the PC, not on the handheld.
constexpr KitProgram kHandheldPrograms[] = {kCodewick, kPressling};

}  // namespace

// The span refers to a static array, so callers may keep it.
std::span<const KitProgram> handheldPrograms() { return kHandheldPrograms; }

void addKitPrograms(sim::machines::ProgramTable& programs) {
    programs.add({.id = codewick::shell::kCodewickProgramId,
                  .entry = &codewick::shell::codewickMain,
                  .importsQxapi = true,
                  .resources = &codewick::kCodewickResources});
    // These two entries name no resources or library imports, so those members keep their
    // defaults.
    programs.add({pressling::kPresslingProgramId, &pressling::presslingMain});
    programs.add({infoquery::kInfoQueryProgramId, &infoquery::infoQueryMain});
    programs.add({.id = desktop::kDesktopProgramId,
                  .entry = &desktop::desktopMain,
                  .importsRapi = true,
                  .resources = &desktop::kDesktopResources});
    programs.add({.id = lock::kLockProgramId,
                  .entry = &lock::talvikLockMain,
                  .resources = &lock::kLockResources});
}

bool requestCodewickExit(sim::machines::Machine& handheld) {
    // Codewick with its windows ends as "Power Down Barcode\nand Exit" ends it: its wedge
    // window is closed.
    sim::ui::WindowInspector inspector(handheld.windows());
    const platform::Hwnd wedge = inspector.find(u"CODEWICK", u"Codewick");
    if (wedge.valid()) {
        // True means that the request was made, not that Codewick has already ended.
        handheld.windows().router().sendAsync(wedge, platform::kWmClose, 0, 0);
        return true;
    }
    // With no wedge window found, the named exit event is the other way to reach Codewick. If that
    // event does not exist either, there is nothing to ask.
    const auto event = handheld.names().findEvent(codewick::shell::kCodewickExitEventName);
    if (event == nullptr) {
        return false;
    }
    event->set(handheld.scheduler());
    return true;
}

}  // namespace kit
