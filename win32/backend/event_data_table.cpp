/*
 * Ties each event handle to a mapped 32-bit word and finds it by a linear search. The lock guards
 * the list of entries within this process; the word itself may be shared with other processes, so
 * it is read and written with interlocked operations. The destructor takes no lock, so no other
 * call may still be running then.
 */
#include "win32/backend/event_data_table.h"

#include <cwchar>

#include "win32/backend/srw_guard.h"

namespace win32 {

namespace {

constexpr wchar_t kSectionPrefix[] = L"TalvikEventData.";
constexpr std::size_t kSectionNameCapacity = MAX_PATH;

}  // namespace

EventDataTable::~EventDataTable() {
    for (const Entry& entry : entries_) {
        release(entry);
    }
}

bool EventDataTable::attach(HANDLE event, const wchar_t* name) {
    wchar_t sectionName[kSectionNameCapacity];
    const wchar_t* section = nullptr;
    if (name != nullptr) {
        const int written =
            std::swprintf(sectionName, kSectionNameCapacity, L"%ls%ls", kSectionPrefix, name);
        // The prefix takes 16 of the 259 characters that fit, which leaves 243 for the event's
        // name. A longer name is refused, since a cut one could match another event's section.
        if (written < 0 || static_cast<std::size_t>(written) >= kSectionNameCapacity) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        section = sectionName;
    }
    // A new section starts zeroed: the value of an event no one has given data yet is 0.
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), section);
    // Opening a section that already exists also succeeds, and its word keeps the value it had.
    if (mapping == nullptr) {
        return false;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG));
    if (view == nullptr) {
        // Saved because CloseHandle may change the last error.
        const DWORD error = GetLastError();
        CloseHandle(mapping);
        SetLastError(error);
        return false;
    }
    // Taken only now, so look-ups do not wait while the section is made.
    const ExclusiveHold hold(lock_);
    entries_.push_back({event, mapping, static_cast<volatile LONG*>(view)});
    return true;
}

// Has to run when the handle closes: the system reuses handle values, and a stale entry would be
// found first for a later event.
void EventDataTable::detach(HANDLE event) {
    const ExclusiveHold hold(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->event == event) {
            release(*it);
            entries_.erase(it);
            return;
        }
    }
}

bool EventDataTable::set(HANDLE event, std::uint32_t data) {
    // A shared hold is enough, as the list does not change; it keeps detach from unmapping the
    // word meanwhile.
    const SharedHold hold(lock_);
    volatile LONG* word = find(event);
    if (word == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    InterlockedExchange(word, static_cast<LONG>(data));
    return true;
}

bool EventDataTable::get(HANDLE event, std::uint32_t* data) {
    // The exchange below swaps 0 for 0 at most, so it leaves the value alone and serves as an
    // interlocked read.
    const SharedHold hold(lock_);
    volatile LONG* word = find(event);
    if (word == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    *data = static_cast<std::uint32_t>(InterlockedCompareExchange(word, 0, 0));
    return true;
}

// Under the caller's hold of the lock.
volatile LONG* EventDataTable::find(HANDLE event) {
    for (const Entry& entry : entries_) {
        if (entry.event == event) {
            return entry.word;
        }
    }
    return nullptr;
}

void EventDataTable::release(const Entry& entry) {
    UnmapViewOfFile(const_cast<LONG*>(entry.word));
    CloseHandle(entry.section);
}

}  // namespace win32
