/*
 * Routes the replaced operator new forms through one function that bumps relaxed atomic counters
 * and then calls malloc, while the matching deletes go straight to free. The counts therefore only
 * grow, and measuring one operation takes the difference of two readings.
 */
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "sim/kernel/call_scope.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gProgramAllocations{0};

void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (sim::kernel::CallScope::inProgramCode()) {
        gProgramAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would look like exhaustion here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace talvik::bench {

std::uint64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

std::uint64_t programAllocationCount() {
    return gProgramAllocations.load(std::memory_order_relaxed);
}

}  // namespace talvik::bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
