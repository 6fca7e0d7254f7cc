#pragma once
// A run-time library a machine provides: its name and the functions it exports by name.
#include <string_view>
#include <vector>

#include "platform/libraries.h"

namespace sim::machines {

struct LibraryExport {
    std::u16string_view name;
    platform::ProcAddress function;
};

struct LibraryImage {
    std::u16string_view name;
    std::vector<LibraryExport> exports;
};

}  // namespace sim::machines
