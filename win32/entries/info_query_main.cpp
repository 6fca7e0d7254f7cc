// TalvikInfoQuery.exe: the handheld's facts for the desktop update.
#include "infoquery/info_query_program.h"
#include "win32/backend/win32_system.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::runProgram(&infoquery::infoQueryMain, {});
}
