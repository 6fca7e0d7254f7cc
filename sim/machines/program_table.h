#pragma once
// The programs the simulation can run, by the id their program images name.
#include <map>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace sim::machines {

struct ProgramInfo {
    std::string id;
    platform::ProgramEntry entry = nullptr;
    // Bound to the device platform library when loaded: does not start where it is missing.
    bool importsQxapi = false;
    // Bound to the cradle link's remote API when loaded: does not start where it is missing.
    bool importsRapi = false;
    // The program's own resources, linked into it from its resource script; null for none.
    const platform::ResourceTable* resources = nullptr;
};

class ProgramTable {
public:
    void add(ProgramInfo program);
    const ProgramInfo* find(std::string_view id) const;

private:
    std::map<std::string, ProgramInfo, std::less<>> programs_;
};

}  // namespace sim::machines
