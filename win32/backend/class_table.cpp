/*
 * Keeps a process-wide list that pairs class atoms with procedure records. Changes hold the lock
 * exclusively and look-ups share it. The lock covers the list only: a pointer from find stays
 * usable just until whoever takes that atom frees the record.
 */
#include "win32/backend/class_table.h"

#include <vector>

#include "win32/backend/srw_guard.h"

namespace win32::class_table {

namespace {

struct Entry {
    ATOM atom;
    ClassRecord* record;
};

SRWLOCK g_lock = SRWLOCK_INIT;

// Callers hold g_lock while they use the reference.
std::vector<Entry>& entries() {
    static std::vector<Entry> table;
    return table;
}

}  // namespace

void add(ATOM atom, ClassRecord* record) {
    const ExclusiveHold hold(g_lock);
    entries().push_back({atom, record});
}

ClassRecord* take(ATOM atom) {
    const ExclusiveHold hold(g_lock);
    std::vector<Entry>& table = entries();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->atom == atom) {
            ClassRecord* record = it->record;
            table.erase(it);
            return record;
        }
    }
    return nullptr;
}

ClassRecord* find(ATOM atom) {
    const SharedHold hold(g_lock);
    for (const Entry& entry : entries()) {
        if (entry.atom == atom) {
            return entry.record;
        }
    }
    return nullptr;
}

}  // namespace win32::class_table
