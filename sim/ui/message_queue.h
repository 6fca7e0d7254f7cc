#pragma once
// The message queue of one simulated thread: messages posted to it, messages sent to its
// windows from other threads, and its quit request.
//
// A thread that waits for messages blocks on the queue's event through the kernel, so other
// threads run meanwhile as in any other wait, and a loop that nothing will ever wake is reported
// as a deadlock naming the wait. Anything that arrives sets the event.
#include <cstdint>
#include <deque>

#include "platform/windows.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/scheduler.h"

namespace sim::ui {

class MessageQueue;

// A send from another thread, kept on the sender's stack while it waits.
struct SentMessage {
    platform::Hwnd hwnd;
    std::uint32_t message = 0;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
    MessageQueue* sender = nullptr;
    bool taken = false;  // the receiver is running the procedure
    bool done = false;
    platform::LResult result = 0;
    // Where the receiver keeps this record while the procedure runs; the sender clears it if it
    // is ended before the answer comes.
    SentMessage** servingSlot = nullptr;
};

// One arrival for the receiving thread: a send someone waits for, or a notification nobody
// waits for (a broadcast, an activation change, a message from the driver).
struct IncomingSend {
    SentMessage* waiting = nullptr;
    platform::Msg notification;
};

class MessageQueue {
public:
    MessageQueue(kernel::Scheduler& scheduler, kernel::KernelProcess* process,
                 kernel::SimThread* thread);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    std::uint32_t threadId() const { return threadId_; }
    std::uint32_t processId() const { return processId_; }
    kernel::KernelProcess* process() const { return process_; }
    // Whether the thread still runs.
    bool alive() const;

    void post(const platform::Msg& msg);
    void postQuit(int exitCode);
    void addSend(const IncomingSend& send);
    // Takes a waiting send back that its sender no longer waits for.
    void withdraw(SentMessage* send);
    // Answers every waiting send with 0: the thread is gone.
    void abandonSends();

    std::deque<platform::Msg>& posted() { return posted_; }
    std::deque<IncomingSend>& incoming() { return incoming_; }
    bool quitPosted() const { return quitPosted_; }
    int quitCode() const { return quitCode_; }
    void clearQuit() { quitPosted_ = false; }

    // Blocks the queue's own thread until something arrives; `what` names the wait in deadlock
    // reports, written out only for one. Returns false when the caller is the driver, which
    // never waits.
    bool wait(kernel::SimThread& self, const kernel::BlockNote& what);
    void wake() { event_.set(scheduler_); }

    // Nested modal loops running on this thread (dialogs and message boxes).
    std::uint32_t modalDepth = 0;

private:
    kernel::Scheduler& scheduler_;
    kernel::KernelProcess* process_;
    std::uint32_t processId_;
    std::uint32_t threadId_;
    kernel::Event event_{false, false};
    std::deque<platform::Msg> posted_;
    std::deque<IncomingSend> incoming_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

}  // namespace sim::ui
