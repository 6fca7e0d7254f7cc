/*
 * Reads and deletes the update status, opening and closing the registry key within each call so
 * that no handle is held between polls.
 */
#include "lock/update_status_value.h"

#include "contracts/update_status.h"

namespace lock {

std::uint32_t readUpdateStatus(platform::Registry& registry) {
    platform::RegKey key;
    if (registry.openKey(platform::kHKeyLocalMachine, kVeltraKey, &key) !=
        platform::kErrorSuccess) {
        return 0;
    }
    std::uint32_t status = 0;
    std::uint32_t size = sizeof status;
    const std::uint32_t error =
        registry.queryValue(key, contracts::kDesktopUpdateValue, nullptr,
                            reinterpret_cast<std::uint8_t*>(&status), &size);
    registry.closeKey(key);
    // A failed query gives 0 whatever status holds by then, the same answer as a key that cannot
    // be opened.
    return error == platform::kErrorSuccess ? status : 0;
}

void deleteUpdateStatus(platform::Registry& registry) {
    platform::RegKey key;
    if (registry.openKey(platform::kHKeyLocalMachine, kVeltraKey, &key) !=
        platform::kErrorSuccess) {
        return;
    }
    registry.deleteValue(key, contracts::kDesktopUpdateValue);
    registry.closeKey(key);
}

}  // namespace lock
