#include "lock/power_request.h"

#include "platform/debug.h"
#include "platform/qxapi.h"

namespace lock {

void requestPowerAfterUpdate(platform::System& system) {
    platform::Libraries& libraries = system.libraries();
    const platform::Module library = libraries.loadLibrary(platform::qxapi::kLibraryName);
    if (!library.valid()) {
        platform::debugPrintf(system.debug(), u"ERROR loading QXAPI\r\n");
        return;
    }
    const auto setPower = reinterpret_cast<platform::qxapi::QXSetPowerFn>(
        libraries.getProcAddress(library, platform::qxapi::kQXSetPower));
    // A library of another build may lack the export; calling through null would crash the
    // device at the very end of an update, so the call is left out instead.
    if (setPower != nullptr) {
        setPower(kPowerAfterUpdate);
    }
    libraries.freeLibrary(library);
}

}  // namespace lock
