#pragma once
// The platform's critical sections are 32-bit numbers the kernel fills in; the desktop's are
// records the caller owns. Each initialised section gets a record of its own in one of a fixed
// number of slots, and its number is the slot's (from 1): finding it on every enter and leave is
// one array read, with no lock. Initialising more sections at once than there are slots leaves
// the number 0, on which every call does nothing (as on a section never initialised).
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/kernel.h"

namespace win32 {

class CriticalSectionTable {
public:
    static constexpr std::size_t kSlots = 256;

    CriticalSectionTable() = default;
    ~CriticalSectionTable();
    CriticalSectionTable(const CriticalSectionTable&) = delete;
    CriticalSectionTable& operator=(const CriticalSectionTable&) = delete;

    void initialize(platform::CriticalSection& section);
    void remove(platform::CriticalSection& section);
    // The record of an initialised section, null for any other number.
    CRITICAL_SECTION* find(const platform::CriticalSection& section) const;

private:
    std::array<std::atomic<CRITICAL_SECTION*>, kSlots> slots_{};
};

}  // namespace win32
