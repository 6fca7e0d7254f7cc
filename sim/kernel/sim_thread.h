#pragma once
// One simulated thread: a fiber on the simulation's host thread (see FiberExecution), run only
// when the scheduler switches to it, so exactly one simulated thread (or the driver) runs at a
// time. Everything a thread keeps for itself is here, reached through Scheduler::current: its
// last error, whether it is inside a platform call, what it is blocked in.
//
// The thread is also the waitable kernel object its handles name: it is signalled when it ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/kernel.h"
#include "sim/kernel/execution.h"
#include "sim/kernel/kernel_object.h"
#include "sim/kernel/timer.h"

namespace sim::kernel {

class KernelProcess;
class Scheduler;
class SimThread;
struct CriticalSectionState;

// Thrown inside a killed thread's blocking call to unwind it back to its start; never seen by
// the caller of the platform layer, since the thread does not come back.
struct ThreadKilled {};

enum class ThreadState { Created, Runnable, Running, Blocked, Exited };

// What a blocked thread waits in, for deadlock reports ("waitForSingleObject(...)"). Kept as
// it was given, a printf format and its arguments, and written out only when a report asks:
// a blocking call costs no formatting. The format and any text argument must outlive the block
// (literals, or text in the blocked call's frame).
class BlockNote {
public:
    using Writer = void (*)(const SimThread& thread, const BlockNote& note, char* out,
                            std::size_t size);

    BlockNote() = default;
    // A format and up to four arguments: numbers, or texts.
    template <class... Args>
    BlockNote(const char* format, Args... args) {
        set(format, args...);
    }
    // A note written by `writer`, which may read the thread (its wait's objects) and `value`.
    BlockNote(Writer writer, std::uint64_t value) { set(writer, value); }

    // The same in place: only what the note needs is stored, none of it formatted.
    template <class... Args>
    void set(const char* format, Args... args) {
        static_assert(sizeof...(Args) <= kSlots);
        static_assert(((std::is_trivially_copyable_v<Args> && sizeof(Args) <= kSlotBytes) && ...));
        format_ = format;
        writer_ = &writeFormatted<Args...>;
        [[maybe_unused]] std::size_t slot = 0;
        (std::memcpy(slots_[slot++], &args, sizeof args), ...);
    }
    void set(Writer writer, std::uint64_t value) {
        writer_ = writer;
        std::memcpy(slots_[0], &value, sizeof value);
    }
    void clear() { writer_ = nullptr; }

    bool empty() const { return writer_ == nullptr; }
    const char* format() const { return format_; }
    std::uint64_t value() const { return slot<std::uint64_t>(0); }
    void write(const SimThread& thread, char* out, std::size_t size) const {
        if (writer_ != nullptr) {
            writer_(thread, *this, out, size);
        } else if (size > 0) {
            out[0] = '\0';
        }
    }

private:
    static constexpr std::size_t kSlots = 4;
    static constexpr std::size_t kSlotBytes = 8;

    template <class T>
    T slot(std::size_t index) const {
        T value;
        std::memcpy(&value, slots_[index], sizeof value);
        return value;
    }
    template <class... Args>
    static void writeFormatted(const SimThread&, const BlockNote& note, char* out,
                               std::size_t size) {
        note.writeWith<Args...>(out, size, std::index_sequence_for<Args...>{});
    }
    template <class... Args, std::size_t... Index>
    void writeWith(char* out, std::size_t size, std::index_sequence<Index...>) const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        std::snprintf(out, size, format_, slot<Args>(Index)...);
#pragma GCC diagnostic pop
    }

    const char* format_ = nullptr;
    Writer writer_ = nullptr;
    alignas(std::uint64_t) unsigned char slots_[kSlots][kSlotBytes] = {};
};

class SimThread final : public KernelObject, public Participant {
public:
    SimThread(Scheduler& scheduler, KernelProcess* process, std::uint32_t id, std::string name,
              platform::ThreadStart start, void* argument);
    ~SimThread() override;

    const char* kind() const override { return "thread"; }
    bool waitable() const override { return true; }
    bool signalled() const override { return state_ == ThreadState::Exited; }

    std::uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    KernelProcess* process() const { return process_; }
    ThreadState state() const { return state_; }
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    std::uint32_t exitCode() const { return exitCode_; }
    bool killed() const { return killed_; }

    std::uint32_t lastError = 0;

    // Notes what the thread is about to block in; see BlockNote.
    void describeBlock(const BlockNote& note) { blockNote_ = note; }
    void describeBlock(BlockNote::Writer writer, std::uint64_t value) {
        blockNote_.set(writer, value);
    }
    template <class... Args>
    void describeBlock(const char* format, Args... args) {
        blockNote_.set(format, args...);
    }
    // What the thread is blocked in, written out now; empty when it noted nothing.
    std::string blockedCall() const;
    // The objects of the wait in progress (or the last one).
    std::span<KernelObject* const> waitObjects() const { return {waitObjects_.data(), waitCount_}; }

    // The thread's whole life, on its own stack; the execution calls it at the first switch to
    // the thread. It ends by handing over for good (Scheduler::threadEnded).
    void run();

private:
    friend class Scheduler;
    friend class WaitEngine;
    friend class CriticalSectionTable;
    friend class CallScope;

    class WaitTimer final : public Timer {
    public:
        explicit WaitTimer(SimThread& thread) : thread_(thread) {}

    protected:
        void fire() override;

    private:
        SimThread& thread_;
    };

    Scheduler& scheduler_;
    KernelProcess* process_;
    std::uint32_t id_;
    std::string name_;
    platform::ThreadStart start_;
    void* argument_;
    int priority_ = platform::kThreadPriorityNormal;
    ThreadState state_ = ThreadState::Created;
    std::uint32_t exitCode_ = platform::kStillActive;
    bool killed_ = false;
    // Inside a platform call (see CallScope).
    bool insideCall_ = false;

    // The wait in progress (waits, sleeps, critical sections).
    std::array<KernelObject*, platform::kMaximumWaitObjects> waitObjects_{};
    std::uint32_t waitCount_ = 0;
    bool waitAll_ = false;
    bool waitingOnObjects_ = false;
    std::uint32_t waitResult_ = 0;
    CriticalSectionState* waitingSection_ = nullptr;
    WaitTimer waitTimer_{*this};
    BlockNote blockNote_;
};

}  // namespace sim::kernel
