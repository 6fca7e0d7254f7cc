/*
 * Backs each 32-bit section number with a heap-allocated desktop record in an array of atomic
 * slots. Initialising claims an empty slot, finding loads it and removing swaps it back to null,
 * so the table needs no lock of its own.
 */
#include "win32/backend/critical_section_table.h"

#include <new>

namespace win32 {

CriticalSectionTable::~CriticalSectionTable() {
    for (auto& slot : slots_) {
        if (CRITICAL_SECTION* record = slot.exchange(nullptr); record != nullptr) {
            DeleteCriticalSection(record);
            delete record;
        }
    }
}

void CriticalSectionTable::initialize(platform::CriticalSection& section) {
    section.id = 0;
    auto* record = new (std::nothrow) CRITICAL_SECTION;
    if (record == nullptr) {
        return;
    }
    InitializeCriticalSection(record);
    for (std::size_t i = 0; i < kSlots; ++i) {
        // Reset for each slot, because a failed exchange overwrites it with the occupant's
        // pointer.
        CRITICAL_SECTION* empty = nullptr;
        if (slots_[i].compare_exchange_strong(empty, record)) {
            // Slot 0 gives number 1, which keeps 0 free to mean no section.
            section.id = static_cast<std::uint32_t>(i + 1);
            return;
        }
    }
    DeleteCriticalSection(record);
    delete record;
}

void CriticalSectionTable::remove(platform::CriticalSection& section) {
    if (section.id == 0 || section.id > kSlots) {
        return;
    }
    // The exchange hands the record to one caller only, so removing copies of the same number
    // frees it once.
    if (CRITICAL_SECTION* record = slots_[section.id - 1].exchange(nullptr); record != nullptr) {
        DeleteCriticalSection(record);
        delete record;
    }
    section.id = 0;
}

CRITICAL_SECTION* CriticalSectionTable::find(const platform::CriticalSection& section) const {
    if (section.id == 0 || section.id > kSlots) {
        return nullptr;
    }
    return slots_[section.id - 1].load();
}

}  // namespace win32
