/*
 * Moves messages between threads and window procedures. A send to the caller's own thread is a
 * direct call; one to another thread queues a record kept on the sender's stack and waits until
 * the receiver's serveOne has answered it. getMessage and peekMessage serve all such arrivals
 * first, then let take choose a posted message, the quit request or a paint, in that order. A
 * waiting sender also serves its own arrivals, so procedures can run inside any of these calls.
 */
#include "sim/ui/message_router.h"

#include <cstdio>

#include "sim/ui/internal_messages.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// Takes a waiting send back, or tells the receiver not to answer, if the sender is ended
// before the answer comes.
class SendGuard {
public:
    SendGuard(SentMessage& send, MessageQueue& target) : send_(send), target_(target) {}
    ~SendGuard() {
        // Once answered, the receiver holds no pointer to the record any more.
        if (send_.done) {
            return;
        }
        // Not yet taken means the record is still in the target's queue. Once taken, the
        // receiver's slot is cleared instead, so its later answer finds null and leaves the dead
        // stack record alone.
        if (!send_.taken) {
            target_.withdraw(&send_);
        } else if (send_.servingSlot != nullptr) {
            *send_.servingSlot = nullptr;
        }
    }
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;

private:
    SentMessage& send_;
    MessageQueue& target_;
};

// Answers the sender (with 0 if the procedure did not come back) once the receiver is done.
class ServingGuard {
public:
    // Sets `taken` because the record has already left the queue, and hands the sender the address
    // of slot_, so that it can be cleared from the other side.
    explicit ServingGuard(SentMessage* send) : slot_(send) {
        send->taken = true;
        send->servingSlot = &slot_;
    }
    // Does nothing after an explicit answer, which empties the slot. The 0 goes out only when the
    // procedure was left by an exception.
    ~ServingGuard() { answer(0); }
    void answer(platform::LResult result) {
        // Already answered, or the sender was ended meanwhile.
        if (slot_ == nullptr) {
            return;
        }
        SentMessage* send = slot_;
        slot_ = nullptr;
        send->servingSlot = nullptr;
        // Result first, then `done`, then the wake: the sender reads the result as soon as it sees
        // `done`.
        send->result = result;
        send->done = true;
        if (send->sender != nullptr) {
            send->sender->wake();
        }
    }
    SentMessage* send() const { return slot_; }
    ServingGuard(const ServingGuard&) = delete;
    ServingGuard& operator=(const ServingGuard&) = delete;

private:
    SentMessage* slot_;
};

// Letters come out in lower case, as no shift state is consulted: 0x41 gives 'a'. 0 means the key
// has no character, and translate then posts nothing.
char16_t defaultChar(std::uint32_t vk) {
    if (vk >= '0' && vk <= '9') {
        return static_cast<char16_t>(vk);
    }
    if (vk >= 'A' && vk <= 'Z') {
        return static_cast<char16_t>(vk - 'A' + 'a');
    }
    switch (vk) {
        case platform::kVkSpace:
        case platform::kVkReturn:
        case platform::kVkBack:
        case platform::kVkTab:
        case platform::kVkEscape:
            return static_cast<char16_t>(vk);
        default:
            return 0;
    }
}

}  // namespace

std::uint32_t MessageRouter::now() const {
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days of simulated
    // time.
    return static_cast<std::uint32_t>(station_.scheduler().now() / kernel::kMicrosPerMilli);
}

platform::LResult MessageRouter::send(kernel::SimThread& self, platform::Hwnd target,
                                      std::uint32_t message, platform::WParam wParam,
                                      platform::LParam lParam) {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(target);
    if (w == nullptr) {
        self.lastError = platform::kErrorInvalidWindowHandle;
        return 0;
    }
    // This test comes before the driver's, so the driver may still send to windows of its own
    // thread.
    if (w->threadId == self.id()) {
        return windows.call(*w, message, wParam, lParam);
    }
    if (station_.scheduler().isDriver(self)) {
        station_.scheduler().reportMisuse("the driver cannot wait for a window's answer");
        return 0;
    }
    MessageQueue& targetQueue = *w->queue;
    if (!targetQueue.alive()) {
        return 0;  // the window's thread is gone; nobody will answer
    }
    MessageQueue& mine = windows.queueFor(self);
    SentMessage record{target, message, wParam, lParam, &mine};
    targetQueue.addSend({&record, {}});
    // Has to exist before the first wait: a killed thread unwinds out of wait while the target
    // still points at `record`.
    SendGuard guard(record, targetQueue);
    const kernel::BlockNote what("sendMessage(0x%04X to window 0x%08X of thread %u)", message,
                                 target.value, targetQueue.threadId());
    while (!record.done) {
        // Serving arrivals here keeps two threads that send to each other from deadlocking. If A
        // sends to B and B's procedure sends back to A, A answers from this loop and B can finish.
        // After each arrival served, `done` is tested again before any wait.
        if (serveOne(self, mine)) {
            continue;
        }
        if (!mine.wait(self, what)) {
            break;
        }
    }
    return record.result;
}

// For a window of the calling thread the procedure has run by the time this returns. For another
// thread the message is queued with nobody waiting, and it is dropped if that thread is gone.
void MessageRouter::sendAsync(platform::Hwnd target, std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(target);
    if (w == nullptr) {
        return;
    }
    kernel::SimThread& self = station_.caller();
    if (w->threadId == self.id()) {
        windows.call(*w, message, wParam, lParam);
        return;
    }
    if (w->queue->alive()) {
        w->queue->addSend({nullptr, {target, message, wParam, lParam, now(), {}}});
    }
}

void MessageRouter::broadcast(std::uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) {
    // Walks a copy, because a procedure called on the way may create, destroy or reorder windows.
    // Handles that die meanwhile are skipped by the lookup in sendAsync.
    for (platform::Hwnd h : std::vector<platform::Hwnd>(station_.windows().zOrder())) {
        sendAsync(h, message, wParam, lParam);
    }
}

bool MessageRouter::post(kernel::SimThread& self, platform::Hwnd target, std::uint32_t message,
                         platform::WParam wParam, platform::LParam lParam) {
    const platform::Msg msg{target, message, wParam, lParam, now(), {}};
    // Without a window the message goes to the caller's own queue; the driver is refused.
    // lastError is set only for a window that does not exist, not for one whose thread has ended.
    if (!target.valid()) {
        if (station_.scheduler().isDriver(self)) {
            return false;
        }
        station_.windows().queueFor(self).post(msg);
        return true;
    }
    Window* w = station_.windows().find(target);
    if (w == nullptr) {
        self.lastError = platform::kErrorInvalidWindowHandle;
        return false;
    }
    if (!w->queue->alive()) {
        return false;
    }
    w->queue->post(msg);
    return true;
}

bool MessageRouter::postKey(std::uint8_t virtualKey, std::uint8_t scanCode, bool up) {
    WindowManager& windows = station_.windows();
    // Keys go to the window with the focus, or to the foreground window when there is none.
    Window* target = windows.find(windows.focus);
    if (target == nullptr) {
        target = windows.find(windows.foreground);
    }
    if (target == nullptr || !target->queue->alive()) {
        return false;
    }
    // Repeat count 1 and the scan code; a release also carries the previous-state and
    // transition bits.
    constexpr std::uint32_t kReleaseBits = 3u << 30;
    // Scan code 0x1E gives 0x001E0001 when pressed and 0xC01E0001 when released.
    const std::uint32_t lParam = 1u | std::uint32_t{scanCode} << 16 | (up ? kReleaseBits : 0u);
    target->queue->post({target->handle, up ? platform::kWmKeyUp : platform::kWmKeyDown,
                         virtualKey, static_cast<platform::LParam>(lParam), now(), {}});
    return true;
}

void MessageRouter::postQuit(kernel::SimThread& self, int exitCode) {
    if (!station_.scheduler().isDriver(self)) {
        station_.windows().queueFor(self).postQuit(exitCode);
    }
}

// Returns true whenever an arrival was taken off the queue, even if its window has gone, so
// callers can loop until it returns false.
bool MessageRouter::serveOne(kernel::SimThread& self, MessageQueue& queue) {
    if (queue.incoming().empty()) {
        return false;
    }
    // Copied and removed before the procedure runs, since the procedure may itself send or fetch
    // messages and come back into this queue.
    const IncomingSend in = queue.incoming().front();
    queue.incoming().pop_front();
    WindowManager& windows = station_.windows();
    if (in.waiting != nullptr) {
        ServingGuard serving(in.waiting);
        // Refers to the sender's stack, so use it only up to the call. If the sender is ended
        // during the call, `serving` knows it but this reference does not.
        const SentMessage& send = *in.waiting;
        Window* w = windows.find(send.hwnd);
        const platform::LResult result =
            w != nullptr ? windows.call(*w, send.message, send.wParam, send.lParam) : 0;
        serving.answer(result);
        return true;
    }
    const platform::Msg& m = in.notification;
    Window* w = windows.find(m.hwnd);
    if (w == nullptr) {
        return true;
    }
    if (m.message == kWmSimDestroy) {
        // Delivered on the window's own thread, to a window found just now.
        windows.destroy(self, m.hwnd).ignore();
    } else {
        windows.call(*w, m.message, m.wParam, m.lParam);
    }
    return true;
}

bool MessageRouter::matches(const platform::Msg& msg, platform::Hwnd filter,
                            std::uint32_t filterMin, std::uint32_t filterMax) {
    // Two zeros mean no range. Otherwise both ends are included: 0x100 to 0x109 lets 0x109
    // through.
    if (filterMin != 0 || filterMax != 0) {
        if (msg.message < filterMin || msg.message > filterMax) {
            return false;
        }
    }
    // A filter window also lets through messages for its descendants. A message without a window
    // passes only when there is no filter window, as its lookup below gives null.
    if (!filter.valid() || msg.hwnd == filter) {
        return true;
    }
    WindowManager& windows = station_.windows();
    Window* f = windows.find(filter);
    Window* w = windows.find(msg.hwnd);
    return f != nullptr && w != nullptr && windows.isAncestor(*f, *w);
}

MessageRouter::Taken MessageRouter::take(MessageQueue& queue, platform::Msg* msg,
                                         platform::Hwnd filter, std::uint32_t filterMin,
                                         std::uint32_t filterMax, bool remove) {
    auto& posted = queue.posted();
    // Takes the oldest message that matches, which need not be the front one; those passed over
    // keep their order.
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (matches(*it, filter, filterMin, filterMax)) {
            *msg = *it;
            if (remove) {
                posted.erase(it);
            }
            return Taken::Message;
        }
    }
    // The quit request ignores the filters and comes only when no posted message matches. Peeking
    // without removal leaves it set, so it is reported again.
    if (queue.quitPosted()) {
        *msg = {{}, platform::kWmQuit, static_cast<platform::WParam>(queue.quitCode()), 0, now(),
                {}};
        if (remove) {
            queue.clearQuit();
        }
        return Taken::Quit;
    }
    // A window of this thread that needs painting, parents before what they contain.
    if (Window* w = nextToPaint(queue.threadId())) {
        const platform::Msg paint{w->handle, platform::kWmPaint, 0, 0, now(), {}};
        if (matches(paint, filter, filterMin, filterMax)) {
            *msg = paint;
            return Taken::Message;
        }
    }
    return Taken::Nothing;
}

Window* MessageRouter::nextToPaint(std::uint32_t threadId) {
    // While painting is held, no window counts as due.
    if (station_.painting().held()) {
        return nullptr;
    }
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : windows.zOrder()) {
        if (Window* w = windows.find(h)) {
            if (Window* found = firstToPaint(*w, threadId)) {
                return found;
            }
        }
    }
    return nullptr;
}

Window* MessageRouter::firstToPaint(Window& window, std::uint32_t threadId) {
    WindowManager& windows = station_.windows();
    // A hidden window ends the walk down its branch: its children are not looked at.
    if (!window.visibleFlag()) {
        station_.painting().validate(window, true);
        return nullptr;
    }
    // A child whose frame is dirty is due a paint even if its client area is not, because dispatch
    // draws the frame on kWmPaint.
    const bool frameDue = window.frameDirty && window.isChild() &&
                          windows.frameOf(window) != platform::Rect{};
    // A window of another thread is passed over, but its children are still searched, as they may
    // belong to this one.
    if ((window.needsPaint() || frameDue) && window.threadId == threadId) {
        return &window;
    }
    for (platform::Hwnd h : window.children) {
        if (Window* c = windows.find(h)) {
            if (Window* found = firstToPaint(*c, threadId)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Returns 1 for a message, 0 for quit, and -1 for a filter window that is missing or belongs to
// another thread, or when the driver would have to wait.
int MessageRouter::getMessage(kernel::SimThread& self, platform::Msg* msg, platform::Hwnd filter,
                              std::uint32_t filterMin, std::uint32_t filterMax,
                              const kernel::BlockNote* what) {
    WindowManager& windows = station_.windows();
    if (filter.valid()) {
        Window* f = windows.find(filter);
        if (f == nullptr || f->threadId != self.id()) {
            self.lastError = platform::kErrorInvalidWindowHandle;
            return -1;
        }
    }
    MessageQueue& queue = windows.queueFor(self);
    const kernel::BlockNote waiting =
        what != nullptr ? *what
                        : kernel::BlockNote("getMessage(waiting for a message, thread %u)", self.id());
    for (;;) {
        // Sends from other threads are all answered before any posted message is looked at, and
        // again after each wake, because a wake does not say what arrived.
        while (serveOne(self, queue)) {
        }
        switch (take(queue, msg, filter, filterMin, filterMax, true)) {
            case Taken::Message:
                return 1;
            case Taken::Quit:
                return 0;
            case Taken::Nothing:
                break;
        }
        if (!queue.wait(self, waiting)) {
            return -1;
        }
    }
}

// Never blocks, but it does run window procedures for waiting sends, so state may change even when
// it returns false.
bool MessageRouter::peekMessage(kernel::SimThread& self, platform::Msg* msg, platform::Hwnd filter,
                                std::uint32_t filterMin, std::uint32_t filterMax,
                                std::uint32_t remove) {
    MessageQueue& queue = station_.windows().queueFor(self);
    while (serveOne(self, queue)) {
    }
    return take(queue, msg, filter, filterMin, filterMax, (remove & platform::kPmRemove) != 0) !=
           Taken::Nothing;
}

bool MessageRouter::translate(kernel::SimThread& self, const platform::Msg& msg) {
    if (msg.message != platform::kWmKeyDown) {
        return false;
    }
    // An installed translator replaces the default table entirely; a 0 from either means no
    // character.
    const char16_t c = charTranslator_ ? charTranslator_(static_cast<std::uint32_t>(msg.wParam))
                                       : defaultChar(static_cast<std::uint32_t>(msg.wParam));
    if (c == 0) {
        return false;
    }
    Window* w = station_.windows().find(msg.hwnd);
    // If the window has gone since the key was fetched, the character goes to the caller's queue.
    MessageQueue& queue = w != nullptr ? *w->queue : station_.windows().queueFor(self);
    // The character comes next, before whatever else is queued.
    queue.posted().push_front({msg.hwnd, platform::kWmChar, c, msg.lParam, now(), {}});
    // Needed because pushing straight into the deque goes round post, which would have woken the
    // queue.
    queue.wake();
    return true;
}

platform::LResult MessageRouter::dispatch(kernel::SimThread& self, const platform::Msg& msg) {
    WindowManager& windows = station_.windows();
    Window* w = windows.find(msg.hwnd);
    if (w == nullptr || w->threadId != self.id()) {
        return 0;
    }
    // Internal messages reach only windows that have a control; for others they stop here.
    if (isSimMessage(msg.message) && !w->control) {
        return 0;
    }
    const platform::Hwnd handle = msg.hwnd;
    if (msg.message == platform::kWmPaint) {
        // The frame is drawn before the procedure paints the client area.
        station_.painting().paintFrame(*w);
    }
    const platform::LResult result = windows.call(*w, msg.message, msg.wParam, msg.lParam);
    if (msg.message == platform::kWmPaint) {
        // Looked up again by handle, since the procedure may have destroyed the window and left
        // `w` dangling.
        if (Window* again = windows.find(handle)) {
            // Without this, firstToPaint would keep finding a child's frame due and kWmPaint would
            // never stop coming.
            again->frameDirty = false;
            if (again->needsPaint()) {
                // The platform would paint it again and again; say so once and stop.
                station_.scheduler().reportMisuse("a window procedure left its paint unvalidated");
                station_.painting().validate(*again, false);
            }
        }
    }
    return result;
}

}  // namespace sim::ui
