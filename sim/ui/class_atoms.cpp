/*
 * Gives equal class names one shared 16-bit atom, which is kFirst plus the name's slot, and counts
 * the classes using it. Each successful add needs one release; a slot at zero is free for another
 * name.
 */
#include "sim/ui/class_atoms.h"

#include "sim/fs/fs_name.h"

namespace sim::ui {

std::uint16_t ClassAtoms::add(std::u16string_view name) {
    const std::uint32_t key = fs::nameKey(name);
    Entry* free = nullptr;
    for (Entry& entry : entries_) {
        if (entry.classes == 0) {
            // Remembers the first free slot but searches on, as the name may sit further along.
            free = free != nullptr ? free : &entry;
        } else if (entry.key == key && fs::namesEqual(entry.name, name)) {
            ++entry.classes;
            return static_cast<std::uint16_t>(kFirst + (&entry - entries_.data()));
        }
    }
    if (free == nullptr) {
        if (entries_.size() >= count_) {
            return 0;
        }
        free = &entries_.emplace_back();
    }
    free->name = name;
    free->key = key;
    free->classes = 1;
    ++live_;
    return static_cast<std::uint16_t>(kFirst + (free - entries_.data()));
}

void ClassAtoms::release(std::uint16_t atom) {
    const std::size_t index = atom >= kFirst ? std::size_t{atom} - kFirst : entries_.size();
    if (index >= entries_.size()) {
        return;
    }
    Entry& entry = entries_[index];
    // The slot is never erased, so other atoms keep their numbers.
    if (entry.classes > 0 && --entry.classes == 0) {
        --live_;
    }
}

}  // namespace sim::ui
