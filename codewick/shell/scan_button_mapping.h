#pragma once
// The scan button mapping: the hardware key chosen as scan button is bound, in the registry, to
// start "\Windows\Pressling.exe" when it is pressed and released, and the shell's own binding of
// that key is removed so the shell does not start its program as well. The key's former
// bindings are copied into a backup key first and written back exactly when the key is given
// up (at shut-down, or when another key is chosen).
//
// The state is in the registry, not in memory, so it survives a killed Codewick: the next
// selectScanButton finds "CurrentScanKey" and the backup and restores from them before taking
// a key, and a start with the same key finds nothing to do. No operation returns a result: a
// registry operation that fails is skipped, failed writes leave their debug line, nothing is
// shown to the user and nothing is retried.
//
// One difference from taking the press-release root as given: taking a key creates that root
// when the device has none, so the record of the take ("CurrentScanKey") is always written; a
// take without it would be forgotten, and the next release would delete the backup without
// writing the key's bindings back.
#include <cstdint>
#include <span>

#include "codewick/shell/scan_button_keys.h"
#include "platform/system.h"

namespace codewick::shell {

inline constexpr std::uint32_t kScanButtonCount = 4;

class ScanButtonMapping {
public:
    explicit ScanButtonMapping(platform::System& system) : system_(system) {}

    // Binds key `n` (0 ... 3) as the scan button, giving back the key bound before; nothing
    // changes when `n` is already taken over, or is out of range.
    void selectScanButton(std::uint32_t n);
    // Gives the key taken over back to the system; afterwards no key is taken over.
    void releaseScanButton();
    // Backs up key `n`'s bindings and writes the mapping.
    void takeScanButton(std::uint32_t n);

private:
    // Key paths for key index `n`, in buffers of kKeyPathCapacity characters.
    static constexpr std::size_t kKeyPathCapacity = 64;
    void keyPath(char16_t* out, const char16_t* format, std::uint32_t n) const;

    // Writes each backup value that exists back into `binding`.
    void restoreValues(platform::RegKey backup, platform::RegKey binding,
                       std::span<const ValueCopy> copies);
    // Copies each value of `binding` that exists into `backup`.
    void backUpValues(platform::RegKey binding, platform::RegKey backup,
                      std::span<const ValueCopy> copies);
    // Reads `from` in `source` and writes it as `to` in `target` as `kind` says; true when the
    // value was there to copy, and `*written` tells whether the write succeeded.
    bool copyValue(platform::RegKey source, const char16_t* from, platform::RegKey target,
                   const char16_t* to, CopyKind kind, bool* written);
    void deleteValues(platform::RegKey key, std::span<const char16_t* const> values);
    void log(const char16_t* line);

    platform::System& system_;
};

}  // namespace codewick::shell
