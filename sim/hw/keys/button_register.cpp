#include "sim/hw/keys/button_register.h"

namespace sim::hw {

volatile std::uint32_t* ButtonRegister::map(std::uint32_t address, std::uint32_t size) {
    // A word register can only be mapped from its first byte; a shorter mapping still reads
    // the whole word.
    if (address != kButtonRegisterAddress || size == 0 || size > kButtonRegisterSize) {
        return nullptr;
    }
    return &value_;
}

}  // namespace sim::hw
