#pragma once
// Run-time libraries of one process: loading by name from what its machine provides, finding
// functions by name, freeing. Names compare without regard to case, as the platform's do.
#include <cstdint>
#include <vector>

#include "platform/libraries.h"
#include "sim/machines/library_image.h"

namespace sim::machines {

class Machine;

class LibrariesService final : public platform::Libraries {
public:
    explicit LibrariesService(Machine& machine) : machine_(machine) {}

    platform::Module loadLibrary(const char16_t* name) override;
    platform::ProcAddress getProcAddress(platform::Module module, const char16_t* name) override;
    bool freeLibrary(platform::Module module) override;

    std::uint32_t loadedCount() const;
    // The image behind a module this process has loaded; null for any other value.
    const LibraryImage* image(platform::Module module) const;

private:
    struct Loaded {
        const LibraryImage* image = nullptr;
        std::uint32_t references = 0;
    };
    Loaded* find(platform::Module module);

    Machine& machine_;
    std::vector<Loaded> modules_;  // module value = index + 1
};

}  // namespace sim::machines
