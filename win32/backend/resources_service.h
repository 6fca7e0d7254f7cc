#pragma once
// Resources of the program's own image and of the libraries it loaded (the language modules),
// from the modules' real resources: strings through LoadString, the rest decoded once by the
// resource cache. A module number the program does not hold gives kErrorInvalidHandle.
#include "platform/resources.h"
#include "win32/backend/module_table.h"
#include "win32/backend/resource_cache.h"

namespace win32 {

class ResourcesService final : public platform::Resources {
public:
    explicit ResourcesService(ModuleTable& modules) : modules_(modules) {}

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

private:
    // The module's handle, or null with kErrorInvalidHandle.
    HMODULE module(platform::Module number);

    ModuleTable& modules_;
    ResourceCache cache_;
};

}  // namespace win32
