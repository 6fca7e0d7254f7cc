/*
 * Tells whether a window may come to the front, refusing only while the parent of the foreground
 * window has a class name starting with WELCOME.
 */
#include "codewick/shell/foreground_check.h"

namespace codewick::shell {

namespace {

constexpr int kClassNameCapacity = 20;
constexpr char16_t kWelcomeClass[] = u"WELCOME";
constexpr int kWelcomeLength = 7;

}  // namespace

bool mayTakeForeground(platform::Windows& windows) {
    const platform::Hwnd foreground = windows.getForegroundWindow();
    if (!foreground.valid()) {
        return true;
    }
    const platform::Hwnd parent = windows.getParent(foreground);
    if (!parent.valid()) {
        return true;
    }
    char16_t name[kClassNameCapacity] = {};
    if (windows.getClassName(parent, name, kClassNameCapacity) < kWelcomeLength) {
        return true;
    }
    // Case counts and later characters do not, so WELCOME2 is refused and Welcome is allowed.
    for (int i = 0; i < kWelcomeLength; ++i) {
        if (name[i] != kWelcomeClass[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace codewick::shell
