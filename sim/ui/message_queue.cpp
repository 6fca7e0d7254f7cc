/*
 * Holds what has arrived for one thread and blocks that thread until more comes. Posts, quit
 * requests and sends are stored and then wake the event; the router takes them out again. A
 * waiting send is only pointed to, since its record belongs to the sender, so it must be withdrawn
 * or answered before that record goes.
 */
#include "sim/ui/message_queue.h"

#include <algorithm>
#include <exception>

#include "sim/kernel/wait_engine.h"

namespace sim::ui {

MessageQueue::MessageQueue(kernel::Scheduler& scheduler, kernel::KernelProcess* process,
                           kernel::SimThread* thread)
    : scheduler_(scheduler),
      process_(process),
      processId_(process != nullptr ? process->id() : 0),
      threadId_(thread != nullptr ? thread->id() : 0) {}

MessageQueue::~MessageQueue() {
    abandonSends();
}

bool MessageQueue::alive() const {
    if (process_ == nullptr || process_->ended()) {
        return false;
    }
    const auto& threads = process_->threads();
    // The thread is looked up by id, so no pointer to it is kept that could outlive it.
    return std::any_of(threads.begin(), threads.end(), [&](const kernel::SimThread* t) {
        return t->id() == threadId_ && t->state() != kernel::ThreadState::Exited;
    });
}

void MessageQueue::post(const platform::Msg& msg) {
    posted_.push_back(msg);
    wake();
}

void MessageQueue::postQuit(int exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
    wake();
}

void MessageQueue::addSend(const IncomingSend& send) {
    incoming_.push_back(send);
    wake();
}

void MessageQueue::withdraw(SentMessage* send) {
    // Notifications have a null `waiting` and so stay queued.
    std::erase_if(incoming_, [&](const IncomingSend& in) { return in.waiting == send; });
}

void MessageQueue::abandonSends() {
    for (IncomingSend& in : incoming_) {
        if (in.waiting != nullptr && !in.waiting->done) {
            // The answer is set before the wake, because the sender's loop tests `done` when it
            // runs again.
            in.waiting->done = true;
            in.waiting->result = 0;
            if (in.waiting->sender != nullptr) {
                in.waiting->sender->wake();
            }
        }
    }
    incoming_.clear();
}

bool MessageQueue::wait(kernel::SimThread& self, const kernel::BlockNote& what) {
    if (scheduler_.isDriver(self)) {
        self.describeBlock(what);
        scheduler_.reportMisuse("the driver waited for messages: " + self.blockedCall());
        return false;
    }
    self.describeBlock(what);
    kernel::KernelObject* object = &event_;
    const std::uint32_t result =
        kernel::WaitEngine::waitUntil(scheduler_, self, &object, 1, false, kernel::kNever);
    // A killed thread unwinds from here. Throwing while another exception is already unwinding
    // would terminate the program, hence the second test.
    if (result == platform::kWaitFailed && self.killed() && std::uncaught_exceptions() == 0) {
        throw kernel::ThreadKilled{};
    }
    return true;
}

}  // namespace sim::ui
