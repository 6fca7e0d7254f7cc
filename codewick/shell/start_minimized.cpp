/*
 * Turns one registry value into a yes or no, where any failure to open or read counts as no.
 */
#include "codewick/shell/start_minimized.h"

#include <cstdint>

namespace codewick::shell {

bool startMinimized(platform::Registry& registry) {
    platform::RegKey key;
    if (registry.openKey(platform::kHKeyLocalMachine, u"Software\\Veltra\\Codewick", &key) !=
        platform::kErrorSuccess) {
        return false;
    }
    std::uint32_t value = 0;
    std::uint32_t size = sizeof(value);
    const std::uint32_t result = registry.queryValue(
        key, u"StartMinimized", nullptr, reinterpret_cast<std::uint8_t*>(&value), &size);
    // Closed before the result is judged, so a failed read releases the key too.
    registry.closeKey(key);
    return result == platform::kErrorSuccess && value != 0;
}

}  // namespace codewick::shell
