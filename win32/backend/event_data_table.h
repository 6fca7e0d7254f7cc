#pragma once
// The 32-bit data value of events. A desktop event has none, so the backend keeps one beside
// each event handle it gave out: a word in a shared memory section. For a named event the
// section is named after the event ("TalvikEventData." and the event's name, in the session's
// namespace), so every process of the machine that opens the event through this backend reads
// and writes the same word, and the word lives exactly as long as some process holds the event
// (each handle holds its own view of the section, closed with the handle). An unnamed event's
// section has no name and is the process's own. The word is written with a full barrier before
// the writer sets the event, so whoever the set wakes reads the new value. Processes that open
// the event by other means (not through this backend) see no data value.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace win32 {

class EventDataTable {
public:
    EventDataTable() = default;
    ~EventDataTable();
    EventDataTable(const EventDataTable&) = delete;
    EventDataTable& operator=(const EventDataTable&) = delete;

    // Gives a new event handle its data word; false (with the last error) when the section
    // cannot be made, or the name is too long to name it.
    bool attach(HANDLE event, const wchar_t* name);
    // Forgets the handle's word (when the handle is closed); nothing for other handles.
    void detach(HANDLE event);
    // False with ERROR_INVALID_HANDLE for a handle that is no event of this backend.
    bool set(HANDLE event, std::uint32_t data);
    bool get(HANDLE event, std::uint32_t* data);

private:
    struct Entry {
        HANDLE event = nullptr;
        HANDLE section = nullptr;
        volatile LONG* word = nullptr;
    };

    static void release(const Entry& entry);
    volatile LONG* find(HANDLE event);

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Entry> entries_;
};

}  // namespace win32
