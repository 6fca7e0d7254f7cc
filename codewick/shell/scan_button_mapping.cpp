/*
 * Redirects one hardware key to a fixed program and can put its former bindings back.
 * selectScanButton checks the index, returns if that key is already taken, and otherwise releases
 * the old key before taking the new one. The state lives in the registry, not in the object:
 * CurrentScanKey names the taken key and the backup key holds its former values, so a release also
 * works after a restart of the program. Both directions go through copyValue, driven by the copy
 * tables.
 */
#include "codewick/shell/scan_button_mapping.h"

#include "platform/debug.h"
#include "platform/registry.h"

namespace codewick::shell {

namespace {

// Every copy goes through a buffer of this size.
constexpr std::uint32_t kCopyBufferSize = 1040;
constexpr std::uint32_t kDwordSize = 4;

// Registry strings are sized in bytes with the terminator included: a text of two characters gives
// (2 + 1) * 2 = 6.
std::uint32_t byteLength(const char16_t* text) {
    std::uint32_t n = 0;
    while (text[n] != u'\0') {
        ++n;
    }
    return (n + 1) * sizeof(char16_t);
}

}  // namespace

void ScanButtonMapping::selectScanButton(std::uint32_t n) {
    if (n >= kScanButtonCount) {
        log(u"ERROR: newScanButton is not in range [0-3]\r\n");
        return;
    }
    platform::Registry& registry = system_.registry();
    platform::RegKey root;
    if (registry.openKey(kBindingRoot, kPressReleaseRoot, &root) == platform::kErrorSuccess) {
        std::uint32_t current = 0;
        std::uint32_t size = kDwordSize;
        // The marker counts only if it was read, is exactly four bytes long and equals n; anything
        // else leads to a release and a fresh takeover.
        const bool taken = registry.queryValue(root, kCurrentScanKey, nullptr,
                                               reinterpret_cast<std::uint8_t*>(&current),
                                               &size) == platform::kErrorSuccess &&
                           size == kDwordSize && current == n;
        registry.closeKey(root);
        if (taken) {
            return;
        }
    }
    // The release has to come first: there is a single marker and a single backup key, and taking
    // n would overwrite what is needed to restore the previous key.
    releaseScanButton();
    takeScanButton(n);
}

void ScanButtonMapping::releaseScanButton() {
    platform::Registry& registry = system_.registry();
    platform::RegKey root;
    if (registry.openKey(kBindingRoot, kPressReleaseRoot, &root) == platform::kErrorSuccess) {
        std::uint32_t m = 0;
        std::uint32_t size = kDwordSize;
        platform::RegKey backup;
        // Without both the marker and the backup no binding is touched, though the marker and the
        // backup key are still deleted below.
        if (registry.queryValue(root, kCurrentScanKey, nullptr, reinterpret_cast<std::uint8_t*>(&m),
                                &size) == platform::kErrorSuccess &&
            registry.openKey(kBindingRoot, kBackupKey, &backup) == platform::kErrorSuccess) {
            char16_t path[kKeyPathCapacity];
            platform::RegKey binding;
            keyPath(path, kPressReleaseFormat, m);
            // Created rather than opened, here and for the two bindings below, because the
            // takeover deletes the hold and shell keys and the restore needs somewhere to write.
            if (registry.createKey(kBindingRoot, path, &binding, nullptr) ==
                platform::kErrorSuccess) {
                deleteValues(binding, bindingValues());
                restoreValues(backup, binding, pressReleaseCopies());
                registry.closeKey(binding);
            }
            keyPath(path, kPressHoldFormat, m);
            if (registry.createKey(kBindingRoot, path, &binding, nullptr) ==
                platform::kErrorSuccess) {
                deleteValues(binding, bindingValues());
                restoreValues(backup, binding, pressHoldCopies());
                registry.closeKey(binding);
            }
            keyPath(path, kShellKeyFormat, m + 1);
            if (registry.createKey(kShellRoot, path, &binding, nullptr) ==
                platform::kErrorSuccess) {
                // No values are cleared first, as the list of binding values does not apply to
                // shell keys; the takeover has already tried to delete this key whole.
                restoreValues(backup, binding, shellCopies());
                registry.closeKey(binding);
            }
            registry.closeKey(backup);
        }
        registry.deleteValue(root, kCurrentScanKey);
        registry.closeKey(root);
    }
    // An old backup must not linger: a value the previous key had and the next one lacks would
    // otherwise be restored into the next key's binding.
    registry.deleteKey(kBindingRoot, kBackupKey);
}

void ScanButtonMapping::takeScanButton(std::uint32_t n) {
    platform::Registry& registry = system_.registry();
    platform::RegKey root;
    if (registry.createKey(kBindingRoot, kPressReleaseRoot, &root, nullptr) ==
        platform::kErrorSuccess) {
        if (registry.setValue(root, kCurrentScanKey, platform::kRegDword,
                              reinterpret_cast<const std::uint8_t*>(&n),
                              kDwordSize) != platform::kErrorSuccess) {
            platform::debugPrintf(system_.debug(), u"Error setting CurrentScanKey: %u\r\n", n);
        }
        registry.closeKey(root);
    }

    char16_t path[kKeyPathCapacity];
    platform::RegKey backup;
    if (registry.createKey(kBindingRoot, kBackupKey, &backup, nullptr) != platform::kErrorSuccess) {
        platform::debugPrintf(system_.debug(), u"ERROR creating \"%s\"\r\n", kBackupKey);
    } else {
        platform::RegKey binding;
        keyPath(path, kPressReleaseFormat, n);
        // Opened, not created: a binding that does not exist leaves nothing in the backup, and a
        // later restore then has nothing to write for it.
        if (registry.openKey(kBindingRoot, path, &binding) == platform::kErrorSuccess) {
            backUpValues(binding, backup, pressReleaseCopies());
            registry.closeKey(binding);
        }
        keyPath(path, kPressHoldFormat, n);
        if (registry.openKey(kBindingRoot, path, &binding) == platform::kErrorSuccess) {
            backUpValues(binding, backup, pressHoldCopies());
            registry.closeKey(binding);
        }
        keyPath(path, kShellKeyFormat, n + 1);
        if (registry.openKey(kShellRoot, path, &binding) == platform::kErrorSuccess) {
            backUpValues(binding, backup, shellCopies());
            registry.closeKey(binding);
        }
        registry.closeKey(backup);
    }

    // Deleting must wait until the backup above is done, since the backup reads these same keys.
    // For n = 2 the shell key is 40c3 and the hold key is PressHold\2.
    keyPath(path, kShellKeyFormat, n + 1);
    registry.deleteKey(kShellRoot, path);
    keyPath(path, kPressHoldFormat, n);
    registry.deleteKey(kBindingRoot, path);

    keyPath(path, kPressReleaseFormat, n);
    platform::RegKey binding;
    if (registry.createKey(kBindingRoot, path, &binding, nullptr) != platform::kErrorSuccess) {
        return;
    }
    // The press-release key itself is kept; only these values go, so that no old scan code,
    // command line or event name is combined with the new program.
    deleteValues(binding, valuesClearedForMapping());
    registry.setValue(binding, kAppNameValue, platform::kRegSz,
                      reinterpret_cast<const std::uint8_t*>(kPresslingPath),
                      byteLength(kPresslingPath));
    registry.closeKey(binding);
}

void ScanButtonMapping::keyPath(char16_t* out, const char16_t* format, std::uint32_t n) const {
    const platform::FormatArg arg(n);
    platform::formatDebugText(out, kKeyPathCapacity, format, &arg, 1);
}

void ScanButtonMapping::restoreValues(platform::RegKey backup, platform::RegKey binding,
                                      std::span<const ValueCopy> copies) {
    for (const ValueCopy& copy : copies) {
        bool written = false;
        // A value that could not be read was simply not backed up and is passed over silently;
        // only a value that was read but not written leaves a debug line.
        if (copyValue(backup, copy.backup, binding, copy.value, copy.kind, &written) && !written) {
            log(copy.restoreFailed);
        }
    }
}

void ScanButtonMapping::backUpValues(platform::RegKey binding, platform::RegKey backup,
                                     std::span<const ValueCopy> copies) {
    for (const ValueCopy& copy : copies) {
        bool written = false;
        if (copyValue(binding, copy.value, backup, copy.backup, copy.kind, &written) && !written) {
            log(copy.backupFailed);
        }
    }
}

// The result tells whether the source value was read, and *written whether the write succeeded;
// *written is left untouched when the read fails, so callers set it to false beforehand.
bool ScanButtonMapping::copyValue(platform::RegKey source, const char16_t* from,
                                  platform::RegKey target, const char16_t* to, CopyKind kind,
                                  bool* written) {
    platform::Registry& registry = system_.registry();
    std::uint8_t buffer[kCopyBufferSize] = {};
    std::uint32_t type = 0;
    std::uint32_t size = kCopyBufferSize;
    if (registry.queryValue(source, from, &type, buffer, &size) != platform::kErrorSuccess) {
        return false;
    }
    switch (kind) {
        case CopyKind::Dword:
            type = platform::kRegDword;
            // Four bytes are written whatever length was read. The buffer starts zeroed, so a
            // value of two bytes, 34 12, is written as 34 12 00 00.
            size = kDwordSize;
            break;
        case CopyKind::String:
            // Only the type is forced; the length stays as read, so a terminator is written only
            // if the source value had one.
            type = platform::kRegSz;
            break;
        case CopyKind::AsRead:
            break;
    }
    *written = registry.setValue(target, to, type, buffer, size) == platform::kErrorSuccess;
    return true;
}

void ScanButtonMapping::deleteValues(platform::RegKey key,
                                     std::span<const char16_t* const> values) {
    for (const char16_t* value : values) {
        // The result is ignored because a binding need not have every value in the list.
        system_.registry().deleteValue(key, value);
    }
}

void ScanButtonMapping::log(const char16_t* line) {
    system_.debug().outputDebugString(line);
}

}  // namespace codewick::shell
