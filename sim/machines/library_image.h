#pragma once
// A run-time library a machine provides: its name, the functions it exports by name and, for
// a module that carries resources (a resource-only language module, say), its resource table.
#include <string_view>
#include <vector>

#include "platform/libraries.h"
#include "platform/resources.h"

namespace sim::machines {

struct LibraryExport {
    std::u16string_view name;
    platform::ProcAddress function;
};

struct LibraryImage {
    std::u16string_view name;
    std::vector<LibraryExport> exports;
    const platform::ResourceTable* resources = nullptr;
};

}  // namespace sim::machines
