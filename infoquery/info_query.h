#pragma once
// TalvikInfoQuery: finds the memory card among the stores, reads the boot loader version,
// measures the card, looks for a barcode pod, and leaves its six findings under
// "Software\Veltra" for TalvikDesktop, "InfoDone" last. It has no window; progress and errors go
// to the debug output only, and no failure stops it early: each is replaced by its default.
// A card whose profile names an empty folder is reported as no card: its file system cannot be
// reached, and the empty name would measure the device's own store instead.
//
// One InfoQuery is the running program's whole state, made once per run.
#include <cstdint>

#include "platform/storage.h"
#include "platform/system.h"

namespace infoquery {

// A profile value is read as at most this many bytes (31 characters and a terminator).
inline constexpr std::uint32_t kProfileValueBytes = 64;

class InfoQuery {
public:
    explicit InfoQuery(platform::System& system) : InfoQuery(system, system.registry()) {}
    // With the registry given apart from the system, so the values written can be watched.
    InfoQuery(platform::System& system, platform::Registry& registry)
        : system_(system), registry_(registry) {}
    InfoQuery(const InfoQuery&) = delete;
    InfoQuery& operator=(const InfoQuery&) = delete;

    // The whole run; always 0, the program's exit code.
    std::uint32_t run();

private:
    // One character more than the value bytes hold, so the name is terminated even when the
    // value fills all 64 bytes.
    using ProfileText = char16_t[kProfileValueBytes / 2 + 1];

    bool readProfileValue(const char16_t* name, ProfileText& text);
    std::uint32_t readBootVersion();
    void measureCard();
    void writeFacts();

    platform::System& system_;
    platform::Registry& registry_;
    ProfileText storeName_ = {};
    ProfileText folder_ = {};
    platform::StoreInfo card_{};
    std::uint32_t bootVersion_ = 0;
    std::uint32_t sdResult_ = 0;
    std::uint64_t sdSize_ = 0;
    std::uint64_t sdFreeSpace_ = 0;
    std::uint32_t installBarcode_ = 0;
};

}  // namespace infoquery
