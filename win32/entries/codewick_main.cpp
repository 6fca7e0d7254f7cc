// Codewick.exe: binds the device platform library as the program is loaded, and runs Codewick.
#include "codewick/shell/codewick_program.h"
#include "win32/backend/win32_system.h"
#include "win32/standins/qxapi_exports.h"

namespace {

const platform::qxapi::Library kImportedQxapi = {
    &QXGetGPIO,     &QXSetGPIO,        &QXSetGPIODirection, &QXSetGPIOAltState,
    &QXSetGPIOPull, &QXSetGPIOSuspend, &QXGetI2CRegister,   &QXSetPower,
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&codewick::shell::codewickMain, {.qxapi = &kImportedQxapi});
}
