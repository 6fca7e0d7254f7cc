#pragma once
// A kernel object that threads can wait on: events, threads, processes.
//
// Each object keeps the threads waiting on it in arrival order. When it becomes signalled it
// offers itself to them in that order; a waiter takes it when its whole wait is satisfied, and
// taking it may consume the signal (an auto-reset event is then reset and the rest wait on).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::kernel {

class Scheduler;
class SimThread;

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    // A short name for reports ("event", "thread", "file").
    virtual const char* kind() const = 0;
    virtual bool waitable() const { return false; }
    virtual bool signalled() const { return false; }
    // Called when a waiter takes the object; consumes what an auto-reset signal gives.
    virtual void consume() {}

protected:
    // Offers the object to its waiters after it became signalled.
    void wakeWaiters(Scheduler& scheduler);

private:
    friend class WaitEngine;
    std::vector<SimThread*> waiters_;
};

// An event: manual or automatic reset, with the 32-bit data value other processes can read.
class Event final : public KernelObject {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    const char* kind() const override { return "event"; }
    bool waitable() const override { return true; }
    bool signalled() const override { return signalled_; }
    void consume() override {
        if (!manualReset_) {
            signalled_ = false;
        }
    }

    bool manualReset() const { return manualReset_; }
    void set(Scheduler& scheduler);
    void reset() { signalled_ = false; }
    // Releases what is waiting now (all waiters, or one for an auto-reset event) and resets.
    void pulse(Scheduler& scheduler);

    // The name it was created with, for reports; empty for an unnamed event.
    const std::u16string& name() const { return name_; }
    void setName(std::u16string_view name) { name_ = name; }

    std::uint32_t data() const { return data_; }
    void setData(std::uint32_t data) { data_ = data; }

private:
    bool manualReset_;
    bool signalled_;
    std::uint32_t data_ = 0;
    std::u16string name_;
};

}  // namespace sim::kernel
