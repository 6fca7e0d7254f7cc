#pragma once
// Run-time libraries on LoadLibrary, GetProcAddress and FreeLibrary, with modules numbered by
// the module table. Function names are wide on the handheld and narrow on the desktop: a name
// with other than ASCII characters names no function.
#include "platform/libraries.h"
#include "win32/backend/module_table.h"

namespace win32 {

class LibrariesService final : public platform::Libraries {
public:
    explicit LibrariesService(ModuleTable& modules) : modules_(modules) {}

    platform::Module loadLibrary(const char16_t* name) override;
    platform::ProcAddress getProcAddress(platform::Module module, const char16_t* name) override;
    bool freeLibrary(platform::Module module) override;

private:
    ModuleTable& modules_;
};

}  // namespace win32
