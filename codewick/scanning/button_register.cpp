/*
 * Holds at most one mapping at a time: the null pointer marks its absence, so repeated map() or
 * unmap() calls do nothing more, and a failed map() can be retried.
 */
#include "codewick/scanning/button_register.h"

namespace codewick::scanning {

bool ButtonRegister::map() {
    if (register_ == nullptr) {
        register_ = memory_.mapPhysical(kButtonStateAddress, kButtonStateSize,
                                        platform::kPageReadWrite | platform::kPageNoCache);
    }
    return register_ != nullptr;
}

void ButtonRegister::unmap() {
    if (register_ != nullptr) {
        memory_.unmapPhysical(register_);
        register_ = nullptr;
    }
}

}  // namespace codewick::scanning
