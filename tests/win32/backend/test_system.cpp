#include "tests/win32/backend/test_system.h"

namespace win32::testing {

platform::System& testSystem() {
    // Made once and never torn down, as runProgram keeps a program's.
    static Win32System* system = [] {
        SetProcessDPIAware();
        return new Win32System({});
    }();
    return *system;
}

}  // namespace win32::testing
