// Pressling.exe: the scan button's trigger program.
#include "pressling/pressling_program.h"
#include "win32/backend/win32_system.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&pressling::presslingMain, {});
}
