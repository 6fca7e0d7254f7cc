/*
 * Keeps loaded modules in a vector whose positions give the numbers, under a lock that readers
 * share and changes take alone. Entries are reused but never erased, so the numbers of other
 * modules do not shift.
 */
#include "win32/backend/module_table.h"

#include "win32/backend/srw_guard.h"

namespace win32 {

ModuleTable::ModuleTable() : own_(GetModuleHandleW(nullptr)) {}

HMODULE ModuleTable::native(platform::Module module) const {
    if (module == platform::kOwnModule) {
        return own_;
    }
    const SharedHold hold(lock_);
    // Zero returned above as the own module, so value - 1 cannot wrap.
    if (module.value <= entries_.size() && entries_[module.value - 1].loads > 0) {
        return entries_[module.value - 1].module;
    }
    return nullptr;
}

platform::Module ModuleTable::added(HMODULE module) {
    const ExclusiveHold hold(lock_);
    // The vector's size stands for no slot yet. The scan continues past a free slot because a
    // later match must win: with loads {1, 0, 2}, a new module takes slot 1 and number 2, while
    // the module in slot 2 goes to three loads and stays number 3.
    std::size_t slot = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].loads > 0 && entries_[i].module == module) {
            slot = i;
            break;
        }
        if (entries_[i].loads == 0 && slot == entries_.size()) {
            slot = i;
        }
    }
    if (slot == entries_.size()) {
        entries_.push_back({});
    }
    Entry& entry = entries_[slot];
    entry.module = module;
    ++entry.loads;
    return {static_cast<std::uint32_t>(slot + 1)};
}

bool ModuleTable::released(platform::Module number, HMODULE* module) {
    const ExclusiveHold hold(lock_);
    if (number.value < 1 || number.value > entries_.size()) {
        return false;
    }
    Entry& entry = entries_[number.value - 1];
    if (entry.loads == 0) {
        return false;
    }
    *module = entry.module;
    // The handle stays in the entry at zero loads, which is why the searches test the count before
    // comparing handles.
    --entry.loads;
    return true;
}

platform::Module ModuleTable::numberOf(HMODULE module) const {
    const SharedHold hold(lock_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].loads > 0 && entries_[i].module == module) {
            return {static_cast<std::uint32_t>(i + 1)};
        }
    }
    return platform::kOwnModule;
}

}  // namespace win32
