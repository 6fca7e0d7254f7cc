// TalvikDesktop.exe: binds the remote API of the synchronisation link as the program is loaded,
// and runs the installer.
#include "desktop/desktop_program.h"
#include "win32/backend/win32_system.h"
#include "win32/standins/rapi_exports.h"

namespace {

const win32::RapiFunctions kImportedRapi = {
    &CeRapiInitEx,      &CeRapiUninit,    &CeGetLastError,   &CeCreateFile,   &CeWriteFile,
    &CeReadFile,        &CeCloseHandle,   &CeCreateProcess,  &CeRegOpenKeyEx, &CeRegCreateKeyEx,
    &CeRegQueryValueEx, &CeRegSetValueEx, &CeRegDeleteValue, &CeRegCloseKey,
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&desktop::desktopMain, {.rapi = &kImportedRapi});
}
