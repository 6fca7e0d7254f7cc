// TalvikLock.exe: the lock screen during the desktop update.
#include "lock/lock_program.h"
#include "win32/backend/win32_system.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&lock::talvikLockMain, {});
}
