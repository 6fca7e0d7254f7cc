#pragma once
// Module handles: the platform's Module is a 32-bit number, a Win32 module handle is its load
// address, which on 64-bit Windows does not fit. The table gives each loaded module a small
// number (1, 2, ...) for as long as the program holds it; kOwnModule (0) is the program's own
// image. The same module loaded twice keeps its number, with a count of the loads.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/resources.h"

namespace win32 {

class ModuleTable {
public:
    ModuleTable();
    ~ModuleTable() = default;
    ModuleTable(const ModuleTable&) = delete;
    ModuleTable& operator=(const ModuleTable&) = delete;

    // The module's handle: the program's own image for kOwnModule, null for a number the table
    // does not hold.
    HMODULE native(platform::Module module) const;
    // The number of a module just loaded (one more load of it).
    platform::Module added(HMODULE module);
    // Ends one load; the module's handle in `*module`. False for a number the table does not
    // hold.
    bool released(platform::Module number, HMODULE* module);
    // The number of a loaded module, kOwnModule for the program's own image and for a module
    // the program did not load through the table.
    platform::Module numberOf(HMODULE module) const;

private:
    struct Entry {
        HMODULE module = nullptr;
        std::uint32_t loads = 0;
    };

    HMODULE own_;
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Entry> entries_;  // entry i has the number i + 1; loads 0 marks a free slot
};

}  // namespace win32
