/*
 * Carries out the platform's kernel calls for the simulated threads of one process. A call first
 * opens a CallScope through enter, which also gives it the calling thread, then looks its handles
 * up in the process's table and passes the work to the event, the thread, the critical sections or
 * WaitEngine. Failures come back as a return value, with the reason in the calling thread's
 * lastError; many successful calls leave lastError as it was. Sleeps and waits that may block
 * describe themselves beforehand, for deadlock reports.
 */
#include "sim/kernel/kernel_service.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "sim/kernel/wait_engine.h"

namespace sim::kernel {

namespace {

constexpr std::size_t kMaxObjectName = 260;

// Writes a short report text into a fixed buffer.
class ReportText {
public:
    // The buffer is terminated at once, so it reads as an empty string before anything is added; a
    // buffer of size zero is never written.
    ReportText(char* out, std::size_t size) : out_(out), size_(size) {
        if (size_ > 0) {
            out_[0] = '\0';
        }
    }
    void add(const char* text) {
        while (*text != '\0') {
            put(*text++);
        }
    }
    // Names are shown as ASCII; other characters as '?'.
    void add(std::u16string_view text) {
        for (char16_t c : text) {
            put((c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?');
        }
    }
    void addNumber(std::uint64_t value) {
        // The largest 64-bit value has 20 digits, so it fits with its terminator.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
        add(digits);
    }

private:
    // Keeps one byte for the terminator and silently drops what does not fit: a buffer of 8 takes
    // seven characters.
    void put(char c) {
        if (length_ + 1 < size_) {
            out_[length_++] = c;
            out_[length_] = '\0';
        }
    }
    char* out_;
    std::size_t size_;
    std::size_t length_ = 0;
};

// A wait's line in a deadlock report, written from the thread's wait (its objects are held by
// the blocked call) only when a report asks for it; the note's value is the time-out.
void writeWait(const SimThread& self, const BlockNote& note, char* out, std::size_t size) {
    ReportText what(out, size);
    const auto objects = self.waitObjects();
    // Chosen by the number of objects, because a single wait also runs through
    // waitForMultipleObjects. An event named Ready and a thread with a time-out of 500 give:
    // waitForMultipleObjects(event "Ready", thread, 500 ms).
    what.add(objects.size() == 1 ? "waitForSingleObject(" : "waitForMultipleObjects(");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) {
            what.add(", ");
        }
        what.add(objects[i]->kind());
        if (const auto* event = dynamic_cast<const Event*>(objects[i]);
            event && !event->name().empty()) {
            what.add(" \"");
            what.add(event->name());
            what.add("\"");
        }
    }
    const std::uint64_t timeoutMs = note.value();
    if (timeoutMs == platform::kInfinite) {
        what.add(", INFINITE)");
    } else {
        what.add(", ");
        what.addNumber(timeoutMs);
        what.add(" ms)");
    }
}

// The objects of a wait, held so that a handle closed meanwhile cannot pull one away. Only as
// many as the wait names are made: a wait is the kernel's most frequent blocking call, and
// making and ending all the slots it could have would cost more than the rest of it.
class HeldObjects {
public:
    HeldObjects() = default;
    HeldObjects(const HeldObjects&) = delete;
    HeldObjects& operator=(const HeldObjects&) = delete;
    ~HeldObjects() {
        // Only the first count_ slots hold a constructed pointer; the rest is raw storage and must
        // not be destroyed.
        for (std::uint32_t i = 0; i < count_; ++i) {
            slot(i)->~shared_ptr();
        }
    }

    // Holds the object (null too) and returns it.
    KernelObject* add(std::shared_ptr<KernelObject> object) {
        // Read before the move below, which leaves the parameter empty. There is no bounds check
        // here: the caller must not add more than kMaximumWaitObjects objects.
        KernelObject* raw = object.get();
        new (&storage_[count_ * sizeof(Held)]) Held(std::move(object));
        objects_[count_++] = raw;
        return raw;
    }
    KernelObject* const* objects() const { return objects_; }

private:
    using Held = std::shared_ptr<KernelObject>;
    Held* slot(std::uint32_t i) {
        // The storage is declared as bytes, so launder is needed to reach the pointer object that
        // placement new made there.
        return std::launder(reinterpret_cast<Held*>(&storage_[i * sizeof(Held)]));
    }

    std::uint32_t count_ = 0;
    // Left uninitialised like storage_; only entries below count_ may be read.
    KernelObject* objects_[platform::kMaximumWaitObjects];
    alignas(Held) unsigned char storage_[platform::kMaximumWaitObjects * sizeof(Held)];
};

}  // namespace

CallScope KernelService::enter(const char* call, std::uint64_t argument) {
    return scheduler_.enterCall(call, argument);
}

// Always returns false, so a call that returns bool can end with it; calls that return a handle or
// a wait result ignore the value and return their own.
bool KernelService::fail(SimThread& self, std::uint32_t error) {
    self.lastError = error;
    return false;
}

// A handle that names nothing and one that names another kind of object end the same way, since
// the cast gives null for both. The result does not own the event.
Event* KernelService::findEvent(SimThread& self, platform::Handle handle) {
    auto* event = dynamic_cast<Event*>(process_.handles().find(handle));
    if (event == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
    }
    return event;
}

// Follows the same rule as findEvent: null means lastError is already set, so callers just return
// their failure value.
SimThread* KernelService::findThread(SimThread& self, platform::Handle handle) {
    auto* thread = dynamic_cast<SimThread*>(process_.handles().find(handle));
    if (thread == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
    }
    return thread;
}

// --- Time, errors, handles ---

std::uint32_t KernelService::tickCount() {
    const CallScope scope = enter("tickCount", 0);
    // The division drops the unfinished millisecond, and the cast wraps the count to zero after
    // 2^32 ms, about 49.7 days after boot. Callers should compare ticks by unsigned subtraction.
    return static_cast<std::uint32_t>((scheduler_.now() - process_.bootTime()) / kMicrosPerMilli);
}

void KernelService::sleep(std::uint32_t ms) {
    const CallScope scope = enter("sleep", ms);
    SimThread& self = scope.thread();
    // A sleep of zero goes through yield and leaves no block note.
    if (ms == 0) {
        scheduler_.yield(self);
        return;
    }
    // The note must be in place before the thread blocks, because a report reads it while the
    // thread is blocked.
    self.describeBlock(ms == platform::kInfinite ? "sleep(INFINITE)" : "sleep(%u)", ms);
    if (ms == platform::kInfinite) {
        // Nothing ever wakes it: block without a timer, so a deadlock report can name it.
        if (!self.killed() && !scheduler_.isDriver(self)) {
            // A killed thread and the driver skip this, so for them an infinite sleep returns at
            // once.
            scheduler_.block(self);
        }
        return;
    }
    WaitEngine::sleep(scheduler_, self, ms);
}

std::uint32_t KernelService::getLastError() {
    const CallScope scope = enter("getLastError", 0);
    return scope.thread().lastError;
}

void KernelService::setLastError(std::uint32_t error) {
    const CallScope scope = enter("setLastError", error);
    scope.thread().lastError = error;
}

bool KernelService::closeHandle(platform::Handle handle) {
    const CallScope scope = enter("closeHandle", handle.value);
    SimThread& self = scope.thread();
    // Closing gives up only the table's share of the object; a wait in progress on it still holds
    // its own through HeldObjects.
    if (!process_.handles().close(handle)) {
        return fail(self, platform::kErrorInvalidHandle);
    }
    return true;
}

// --- Threads ---

platform::Handle KernelService::createThread(platform::ThreadStart start, void* argument,
                                             std::uint32_t* threadId) {
    const CallScope scope = enter("createThread", 0);
    SimThread& self = scope.thread();
    if (start == nullptr) {
        fail(self, platform::kErrorInvalidParameter);
        return platform::kNullHandle;
    }
    // A thread started without a handle would run while its creator was told it failed.
    if (process_.handles().full()) {
        fail(self, platform::kErrorNotEnoughMemory);
        return platform::kNullHandle;
    }
    // The number is one more than the threads listed now: with one thread running the new one is
    // "thread 2". A number can come back once a thread has ended, so it does not identify a thread
    // the way its id does.
    auto thread = scheduler_.createThread(
        &process_, process_.name() + " thread " + std::to_string(process_.threads().size() + 1),
        start, argument);
    // The id is optional, and is read here because the insert below moves the pointer away.
    if (threadId != nullptr) {
        *threadId = thread->id();
    }
    return process_.handles().insert(std::move(thread));
}

bool KernelService::setThreadPriority(platform::Handle handle, int priority) {
    const CallScope scope = enter("setThreadPriority", static_cast<std::uint64_t>(priority));
    SimThread& self = scope.thread();
    SimThread* thread = findThread(self, handle);
    if (thread == nullptr) {
        return false;
    }
    // Priorities count downwards in urgency: time-critical is the lowest number allowed and idle
    // the highest, both included.
    if (priority < platform::kThreadPriorityTimeCritical ||
        priority > platform::kThreadPriorityIdle) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    thread->setPriority(priority);
    return true;
}

int KernelService::getThreadPriority(platform::Handle handle) {
    const CallScope scope = enter("getThreadPriority", handle.value);
    SimThread& self = scope.thread();
    SimThread* thread = findThread(self, handle);
    // findThread has already set lastError when the error value is returned.
    return thread != nullptr ? thread->priority() : platform::kThreadPriorityErrorReturn;
}

bool KernelService::getExitCodeThread(platform::Handle handle, std::uint32_t* exitCode) {
    const CallScope scope = enter("getExitCodeThread", handle.value);
    SimThread& self = scope.thread();
    SimThread* thread = findThread(self, handle);
    if (thread == nullptr) {
        return false;
    }
    // Tested after the handle, so a call with both a bad handle and a null pointer reports the
    // handle.
    if (exitCode == nullptr) {
        return fail(self, platform::kErrorInvalidParameter);
    }
    *exitCode = thread->exitCode();
    return true;
}

std::uint32_t KernelService::currentThreadId() {
    const CallScope scope = enter("currentThreadId", 0);
    return scope.thread().id();
}

std::uint32_t KernelService::currentProcessId() {
    const CallScope scope = enter("currentProcessId", 0);
    return process_.id();
}

// --- Events ---

platform::Handle KernelService::createEvent(bool manualReset, bool initiallySignalled,
                                            const char16_t* name) {
    const CallScope scope = enter("createEvent", manualReset);
    SimThread& self = scope.thread();
    // A null name and an empty one both mean an unnamed event, which is neither looked up nor
    // registered.
    std::u16string_view eventName = name != nullptr ? std::u16string_view(name) : u"";
    // The limit counts char16_t units: 260 are accepted and 261 refused.
    if (eventName.size() > kMaxObjectName) {
        fail(self, platform::kErrorInvalidParameter);
        return platform::kNullHandle;
    }
    if (!eventName.empty()) {
        // An existing event is shared as it stands, and the reset mode and initial state asked for
        // are ignored. The call still succeeds: the caller gets a valid handle and learns from
        // kErrorAlreadyExists that the event is not new.
        if (auto existing = process_.names().findEvent(eventName)) {
            platform::Handle handle = process_.handles().insert(std::move(existing));
            self.lastError = handle.valid() ? platform::kErrorAlreadyExists
                                            : platform::kErrorNotEnoughMemory;
            return handle;
        }
    }
    auto event = std::make_shared<Event>(manualReset, initiallySignalled);
    if (!eventName.empty()) {
        event->setName(eventName);
        // Has to come before the insert below, which moves the pointer away and leaves it null.
        process_.names().addEvent(eventName, event);
    }
    platform::Handle handle = process_.handles().insert(std::move(event));
    // Success resets lastError too, so an older error cannot be mistaken for kErrorAlreadyExists.
    self.lastError = handle.valid() ? platform::kErrorSuccess : platform::kErrorNotEnoughMemory;
    return handle;
}

bool KernelService::setEvent(platform::Handle handle) {
    const CallScope scope = enter("setEvent", handle.value);
    SimThread& self = scope.thread();
    Event* event = findEvent(self, handle);
    if (event == nullptr) {
        return false;
    }
    // If no waiter consumes the signal, the event stays signalled until a later wait takes it
    // (auto-reset) or it is reset.
    event->set(scheduler_);
    return true;
}

bool KernelService::resetEvent(platform::Handle handle) {
    const CallScope scope = enter("resetEvent", handle.value);
    SimThread& self = scope.thread();
    Event* event = findEvent(self, handle);
    if (event == nullptr) {
        return false;
    }
    event->reset();
    return true;
}

bool KernelService::pulseEvent(platform::Handle handle) {
    const CallScope scope = enter("pulseEvent", handle.value);
    SimThread& self = scope.thread();
    Event* event = findEvent(self, handle);
    if (event == nullptr) {
        return false;
    }
    // Unlike setEvent, this leaves the event unsignalled, so a thread that begins to wait
    // afterwards has missed the pulse.
    event->pulse(scheduler_);
    return true;
}

bool KernelService::setEventData(platform::Handle handle, std::uint32_t data) {
    const CallScope scope = enter("setEventData", data);
    SimThread& self = scope.thread();
    Event* event = findEvent(self, handle);
    if (event == nullptr) {
        return false;
    }
    event->setData(data);
    return true;
}

std::uint32_t KernelService::getEventData(platform::Handle handle) {
    const CallScope scope = enter("getEventData", handle.value);
    SimThread& self = scope.thread();
    Event* event = findEvent(self, handle);
    if (event == nullptr) {
        return 0;
    }
    // Zero is also a possible data value, so lastError is cleared to tell a real zero from the
    // failure above.
    self.lastError = platform::kErrorSuccess;
    return event->data();
}

// --- Critical sections ---

void KernelService::initializeCriticalSection(platform::CriticalSection& section) {
    const CallScope scope = enter("initializeCriticalSection", 0);
    process_.sections().initialize(section);
}

void KernelService::deleteCriticalSection(platform::CriticalSection& section) {
    const CallScope scope = enter("deleteCriticalSection", section.id);
    process_.sections().remove(scheduler_, section);
}

void KernelService::enterCriticalSection(platform::CriticalSection& section) {
    const CallScope scope = enter("enterCriticalSection", section.id);
    SimThread& self = scope.thread();
    process_.sections().enter(scheduler_, self, section);
}

bool KernelService::tryEnterCriticalSection(platform::CriticalSection& section) {
    const CallScope scope = enter("tryEnterCriticalSection", section.id);
    SimThread& self = scope.thread();
    // A false result sets no lastError here; the return value is the answer.
    return process_.sections().tryEnter(scheduler_, self, section);
}

void KernelService::leaveCriticalSection(platform::CriticalSection& section) {
    const CallScope scope = enter("leaveCriticalSection", section.id);
    SimThread& self = scope.thread();
    process_.sections().leave(scheduler_, self, section);
}

// --- Waits ---

std::uint32_t KernelService::waitForSingleObject(platform::Handle object,
                                                 std::uint32_t timeoutMs) {
    // With one object, waiting for any and waiting for all are the same. The scope is opened by
    // the call below, so the wait is entered once, and the address of the parameter stays valid
    // until it returns.
    return waitForMultipleObjects(1, &object, false, timeoutMs);
}

std::uint32_t KernelService::waitForMultipleObjects(std::uint32_t count,
                                                    const platform::Handle* handles, bool waitAll,
                                                    std::uint32_t timeoutMs) {
    const CallScope scope = enter("waitForMultipleObjects", count);
    SimThread& self = scope.thread();
    // This check also keeps the loop below within the fixed storage of HeldObjects.
    if (count == 0 || count > platform::kMaximumWaitObjects || handles == nullptr) {
        fail(self, platform::kErrorInvalidParameter);
        return platform::kWaitFailed;
    }
    HeldObjects held;
    for (std::uint32_t i = 0; i < count; ++i) {
        KernelObject* object = held.add(process_.handles().share(handles[i]));
        // An early return from this loop releases just the objects added so far, a null one
        // included.
        if (object == nullptr || !object->waitable()) {
            fail(self, platform::kErrorInvalidHandle);
            return platform::kWaitFailed;
        }
        // A wait for all refuses the same object twice, even under two different handles, because
        // the objects are compared and not the handles. For handles to A, B and A, the third pass
        // (i = 2) finds A again at j = 0 and fails. A wait for any accepts duplicates.
        if (waitAll) {
            for (std::uint32_t j = 0; j < i; ++j) {
                if (held.objects()[j] == object) {
                    fail(self, platform::kErrorInvalidParameter);
                    return platform::kWaitFailed;
                }
            }
        }
    }
    // A zero time-out is only a poll, so there is no block to describe.
    if (timeoutMs != 0) {
        self.describeBlock(&writeWait, timeoutMs);
    }
    // WaitEngine gets raw pointers, so held must live until this returns: another thread may close
    // the handles while this one is blocked.
    return WaitEngine::wait(scheduler_, self, held.objects(), count, waitAll, timeoutMs);
}

}  // namespace sim::kernel
