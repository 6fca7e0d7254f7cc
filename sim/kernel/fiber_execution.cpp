#include "sim/kernel/fiber_execution.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>
#include <new>

#include "sim/kernel/fiber_context.h"
#include "sim/kernel/sanitizer.h"
#include "sim/kernel/sim_thread.h"

#if defined(TALVIK_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim::kernel {

#if defined(TALVIK_ASAN)
const std::size_t FiberExecution::kStackBytes = std::size_t{4} << 20;
#else
const std::size_t FiberExecution::kStackBytes = std::size_t{1} << 20;
#endif

namespace {

// The C++ runtime's per-host-thread exception state, as the Itanium C++ ABI lays it out
// (__cxa_eh_globals): the exceptions caught and being handled, innermost first, and the count of
// those thrown and not yet caught.
struct ExceptionState {
    void* caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};

ExceptionState& hostExceptionState() {
    return *reinterpret_cast<ExceptionState*>(abi::__cxa_get_globals());
}

std::size_t pageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// The stacks of simulations that have ended, for the next simulation of the process to take:
// the runs of a chaos batch make and end thousands of simulations on several host threads at
// once, and mapping and unmapping a stack for each would cost more than the runs. Taken and
// given back under a lock, only when a simulation needs a stack its own pool does not have and
// when it ends. At most kKept are kept; only the pages a thread touched take memory.
class SharedStacks {
public:
    static constexpr std::size_t kKept = 256;

    static SharedStacks& instance() {
        // Never destroyed: a simulation may end after the statics are gone.
        static auto* stacks = new SharedStacks;
        return *stacks;
    }

    // A stack's whole mapping (the guard page at its low end), or null when none is kept.
    void* take() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) {
            return nullptr;
        }
        void* mapping = free_.back();
        free_.pop_back();
        return mapping;
    }

    void give(void* mapping, std::size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            if (free_.size() < kKept) {
                free_.push_back(mapping);
                return;
            }
        }
        munmap(mapping, bytes);
    }

private:
    std::mutex mutex_;
    std::vector<void*> free_;
};

}  // namespace

struct FiberExecution::Fiber {
    FiberExecution* owner = nullptr;
    SimThread* thread = nullptr;
    FiberContext context;
    ExceptionState exceptions;
    // The whole mapping, guard page included; null for the driver, whose stack is the host
    // thread's.
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    // The stack proper, above the guard page. For the driver, what the sanitizer reported.
    const void* stackLow = nullptr;
    std::size_t stackBytes = 0;
    void* fakeStack = nullptr;  // the sanitizer's, while the fiber is switched away
};

FiberExecution::FiberExecution() : driver_(std::make_unique<Fiber>()) { driver_->owner = this; }

FiberExecution::~FiberExecution() {
    for (const auto& fiber : fibers_) {
#if defined(TALVIK_ASAN)
        __asan_unpoison_memory_region(fiber->mapping, fiber->mappingBytes);
#endif
        SharedStacks::instance().give(fiber->mapping, fiber->mappingBytes);
    }
}

FiberExecution::Fiber& FiberExecution::fiberOf(Participant& participant) {
    return participant.execution != nullptr ? *static_cast<Fiber*>(participant.execution)
                                            : *driver_;
}

FiberExecution::Fiber& FiberExecution::acquire() {
    if (!free_.empty()) {
        Fiber* fiber = free_.back();
        free_.pop_back();
        return *fiber;
    }
    const std::size_t guard = pageBytes();
    const std::size_t bytes = kStackBytes + guard;
    void* mapping = SharedStacks::instance().take();
    if (mapping == nullptr) {
        mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // The stack grows down: an overflow runs into the guard page and faults there.
        if (mprotect(mapping, guard, PROT_NONE) != 0) {
            munmap(mapping, bytes);
            throw std::bad_alloc();
        }
    }
    auto fiber = std::make_unique<Fiber>();
    fiber->owner = this;
    fiber->mapping = mapping;
    fiber->mappingBytes = bytes;
    fiber->stackLow = static_cast<char*>(mapping) + guard;
    fiber->stackBytes = kStackBytes;
    fibers_.push_back(std::move(fiber));
    return *fibers_.back();
}

void FiberExecution::start(SimThread& thread) {
    Fiber& fiber = acquire();
    fiber.thread = &thread;
    fiber.exceptions = {};
    fiber.fakeStack = nullptr;
    fiber.context.prepare(const_cast<void*>(fiber.stackLow), fiber.stackBytes, &entry, &fiber);
    thread.execution = &fiber;
}

void FiberExecution::entry(void* argument) {
    auto& fiber = *static_cast<Fiber*>(argument);
    fiber.owner->arrived(fiber);
    fiber.thread->run();
    std::abort();  // run ends with exit, which never comes back
}

void FiberExecution::arrived([[maybe_unused]] Fiber& self) {
#if defined(TALVIK_ASAN)
    const void* low = nullptr;
    std::size_t bytes = 0;
    __sanitizer_finish_switch_fiber(self.fakeStack, &low, &bytes);
    if (leaving_ == driver_.get()) {
        // The driver's stack is the host thread's: learnt the first time the driver leaves it.
        driver_->stackLow = low;
        driver_->stackBytes = bytes;
    }
#endif
}

void FiberExecution::switchTo(Participant& from, Participant& to) {
    Fiber& leaving = fiberOf(from);
    Fiber& next = fiberOf(to);
    ExceptionState& exceptions = hostExceptionState();
    leaving.exceptions = exceptions;
    exceptions = next.exceptions;
    leaving_ = &leaving;
#if defined(TALVIK_ASAN)
    __sanitizer_start_switch_fiber(&leaving.fakeStack, next.stackLow, next.stackBytes);
#endif
    FiberContext::swap(leaving.context, next.context);
    arrived(leaving);
}

void FiberExecution::exit(SimThread& from, Participant& to) {
    Fiber& leaving = fiberOf(from);
    Fiber& next = fiberOf(to);
    // run caught everything its procedure threw: the leaving fiber handles no exception.
    hostExceptionState() = next.exceptions;
    from.execution = nullptr;
    leaving.thread = nullptr;
    // Back in the pool while still on it: nothing takes it before the switch below is done.
    free_.push_back(&leaving);
    leaving_ = &leaving;
#if defined(TALVIK_ASAN)
    // The frames still on the stack (run and what it called last) are never returned from:
    // their poisoned red zones must not meet the stack's next thread.
    const auto low =
        reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) & ~(pageBytes() - 1);
    const auto top = reinterpret_cast<std::uintptr_t>(leaving.stackLow) + leaving.stackBytes;
    __asan_unpoison_memory_region(reinterpret_cast<void*>(low - pageBytes()),
                                  top - low + pageBytes());
    // No fake stack to keep: the sanitizer frees this fiber's.
    __sanitizer_start_switch_fiber(nullptr, next.stackLow, next.stackBytes);
#endif
    FiberContext::swap(leaving.context, next.context);
    std::abort();  // nothing switches back to an ended fiber
}

void FiberExecution::discard(SimThread& thread) {
    if (thread.execution == nullptr) {
        return;
    }
    Fiber& fiber = *static_cast<Fiber*>(thread.execution);
#if defined(TALVIK_ASAN)
    __asan_unpoison_memory_region(fiber.stackLow, fiber.stackBytes);
#endif
    thread.execution = nullptr;
    fiber.thread = nullptr;
    free_.push_back(&fiber);
}

// Reads stacks whose live frames the sanitizer keeps poisoned.
__attribute__((no_sanitize_address)) std::size_t FiberExecution::deepestStackUse() const {
    std::size_t deepest = 0;
    for (const auto& fiber : fibers_) {
        const auto* bytes = static_cast<const unsigned char*>(fiber->stackLow);
        std::size_t untouched = 0;
        while (untouched < fiber->stackBytes && bytes[untouched] == 0) {
            ++untouched;
        }
        deepest = std::max(deepest, fiber->stackBytes - untouched);
    }
    return deepest;
}

}  // namespace sim::kernel
