#pragma once
// The resources of one process: those of its own program (the table linked into it) and of the
// libraries it has loaded that carry resources (the PC's language modules). Lookups return
// views into the constant tables; nothing is copied but the text loadString is asked for.
#include <cstdint>

#include "platform/resources.h"

namespace sim::machines {

class Machine;
class LibrariesService;

class ResourcesService final : public platform::Resources {
public:
    ResourcesService(Machine& machine, const platform::ResourceTable* own,
                     const LibrariesService& libraries)
        : machine_(machine), own_(own), libraries_(libraries) {}

    const platform::DialogTemplate* findDialog(platform::Module module,
                                               platform::NameOrId id) override;
    int loadString(platform::Module module, std::uint32_t id, char16_t* buffer,
                   int bufferSize) override;
    std::u16string_view findString(platform::Module module, std::uint32_t id) override;
    const platform::BitmapResource* findBitmap(platform::Module module,
                                               platform::NameOrId id) override;
    const platform::IconResource* findIcon(platform::Module module, platform::NameOrId id) override;
    const platform::CustomResource* findResource(platform::Module module, platform::NameOrId id,
                                                 platform::NameOrId type) override;

    // The table of a module without a platform call, for the window manager and GDI working
    // on the process's behalf: null when the module is unknown or carries no resources.
    const platform::ResourceTable* table(platform::Module module) const;

private:
    // One lookup as a platform call: finds the module's table, runs `find` on it and sets the
    // calling thread's last error when either is missing.
    template <typename Find>
    auto lookup(const char* call, platform::Module module, std::uint32_t argument,
                const platform::NameOrId& type, Find find);

    Machine& machine_;
    const platform::ResourceTable* own_;
    const LibrariesService& libraries_;
};

}  // namespace sim::machines
