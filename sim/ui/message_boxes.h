#pragma once
// Message boxes: each is a modal dialog with the text, the caption, the icon its type names and
// its buttons (OK, OK and Cancel, or Yes and No), as large as the text needs in the box's font, owned by the top-level window of the owner given, which stays
// disabled until the box is answered. A person answers by pressing one of the buttons (the
// operator does it through the box's own buttons); Escape and the close box mean Cancel, or OK
// for a box with only OK. Every box is recorded in order, with its answer once given: the
// newest kCapacity boxes (a ring, so a long session's memory stays flat), with the count of
// every box shown kept exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "sim/kernel/sim_thread.h"
#include "sim/kernel/virtual_time.h"
#include "sim/records/record_ring.h"

namespace sim::ui {

class WindowStation;

struct MessageBoxRecord {
    kernel::Micros time = 0;
    std::uint32_t processId = 0;
    std::string process;
    std::uint32_t threadId = 0;
    platform::Hwnd owner;
    platform::Hwnd window;  // null once the box is gone
    std::u16string text;
    std::u16string caption;
    std::uint32_t type = 0;
    bool answered = false;
    int answer = 0;
};

class MessageBoxes {
public:
    static constexpr std::size_t kCapacity = 1000;

    explicit MessageBoxes(WindowStation& station) : station_(station) {}

    // Shows the box and waits for the answer; 0 when it cannot be shown.
    int run(kernel::SimThread& self, platform::Hwnd owner, const char16_t* text,
            const char16_t* caption, std::uint32_t type);
    const records::RecordRing<MessageBoxRecord>& records() const { return records_; }
    // The front-most box still waiting for an answer, or null.
    const MessageBoxRecord* open() const;

private:
    struct Box {
        MessageBoxes* self;
        std::uint64_t record;  // its number in the ring
        std::uint32_t buttons;
        std::uint32_t icon;  // the kMbIcon bits
    };
    static std::intptr_t procedure(Box& box, platform::Hwnd dialog, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam);

    WindowStation& station_;
    records::RecordRing<MessageBoxRecord> records_{kCapacity};
};

}  // namespace sim::ui
