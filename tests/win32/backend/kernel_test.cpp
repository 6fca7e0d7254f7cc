// The backend's kernel on the desktop's: events with their data values, critical sections,
// waits, thread priorities and the handles of each.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/win32/backend/test_system.h"

namespace win32 {
namespace {

platform::Kernel& kernel() {
    return testing::testSystem().kernel();
}

TEST(KernelTest, AnEventsDataValueIsSharedByEveryHandleOfANamedEvent) {
    const platform::Handle first = kernel().createEvent(false, false, u"TalvikKernelTestEvent");
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(kernel().getEventData(first), 0u);
    // Asks for a manual-reset, signalled event under a name already in use. The call still gives a
    // valid handle, to the first event, and only the last error tells that nothing new was made.
    const platform::Handle second = kernel().createEvent(true, true, u"TalvikKernelTestEvent");
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(kernel().getLastError(), platform::kErrorAlreadyExists);
    ASSERT_TRUE(kernel().setEventData(first, 2));
    // Set through the first handle and read through the second: the value belongs to the event,
    // not to the handle.
    EXPECT_EQ(kernel().getEventData(second), 2u);
    // The existing event kept its mode: auto-reset, not signalled.
    EXPECT_EQ(kernel().waitForSingleObject(second, 0), platform::kWaitTimeout);
    EXPECT_TRUE(kernel().closeHandle(first));
    EXPECT_TRUE(kernel().closeHandle(second));
    // With its last handle the event and its value are gone.
    const platform::Handle again = kernel().createEvent(false, false, u"TalvikKernelTestEvent");
    // Success here, where the second creation reported an existing event, shows that the name was
    // free again and that creating an event resets the last error.
    EXPECT_EQ(kernel().getLastError(), platform::kErrorSuccess);
    EXPECT_EQ(kernel().getEventData(again), 0u);
    kernel().closeHandle(again);
}

TEST(KernelTest, UnnamedEventsHaveValuesOfTheirOwn) {
    const platform::Handle a = kernel().createEvent(false, false, nullptr);
    const platform::Handle b = kernel().createEvent(false, false, nullptr);
    ASSERT_TRUE(kernel().setEventData(a, 7));
    EXPECT_EQ(kernel().getEventData(a), 7u);
    // Two events without a name share nothing, so the 7 given to one leaves the other at its
    // initial zero.
    EXPECT_EQ(kernel().getEventData(b), 0u);
    kernel().closeHandle(a);
    kernel().closeHandle(b);
    // A handle of no event has no value.
    EXPECT_FALSE(kernel().setEventData(platform::Handle{0x1234}, 1));
    EXPECT_EQ(kernel().getLastError(), platform::kErrorInvalidHandle);
}

TEST(KernelTest, AWaitEndsWithTheLowestSignalledObject) {
    platform::Handle events[3];
    for (auto& e : events) {
        // Manual-reset events stay signalled after a wait, so the outcome depends only on the
        // explicit set and reset calls below.
        e = kernel().createEvent(true, false, nullptr);
    }
    kernel().setEvent(events[2]);
    kernel().setEvent(events[1]);
    // Events 1 and 2 are both signalled and 2 was set first, yet the wait reports index 1:
    // position in the array decides, not the order of signalling.
    EXPECT_EQ(kernel().waitForMultipleObjects(3, events, false, 0), platform::kWaitObject0 + 1);
    kernel().resetEvent(events[1]);
    kernel().resetEvent(events[2]);
    EXPECT_EQ(kernel().waitForMultipleObjects(3, events, false, 10), platform::kWaitTimeout);
    // A wait on no objects is a failure, not a timeout.
    EXPECT_EQ(kernel().waitForMultipleObjects(0, events, false, 0), platform::kWaitFailed);
    for (auto& e : events) {
        kernel().closeHandle(e);
    }
}

// What the second thread is given by address. It lives in the test's own frame and only points to
// the section, so both must outlast the thread.
struct Contender {
    platform::CriticalSection* section;
    std::atomic<int> tried{-1};
};

// Runs on the created thread and reports through its exit code: 1 if it got in, 0 if the section
// was held. It leaves again after a successful entry, because a section stays with the thread that
// entered it.
std::uint32_t tryFromAnotherThread(void* argument) {
    auto& contender = *static_cast<Contender*>(argument);
    const bool entered = kernel().tryEnterCriticalSection(*contender.section);
    if (entered) {
        kernel().leaveCriticalSection(*contender.section);
    }
    contender.tried = entered ? 1 : 0;
    return entered ? 1 : 0;
}

TEST(KernelTest, ACriticalSectionIsRecursiveForItsOwnerAndHeldAgainstOthers) {
    platform::CriticalSection section;
    kernel().initializeCriticalSection(section);
    ASSERT_NE(section.id, 0u);
    kernel().enterCriticalSection(section);
    // The owner's second entry succeeds at once and is counted, which is why two leaves are needed
    // below before the section can be deleted.
    EXPECT_TRUE(kernel().tryEnterCriticalSection(section));
    Contender contender{&section};
    std::uint32_t id = 0;
    const platform::Handle thread = kernel().createThread(&tryFromAnotherThread, &contender, &id);
    ASSERT_TRUE(thread.valid());
    EXPECT_NE(id, 0u);
    ASSERT_EQ(kernel().waitForSingleObject(thread, 10000), platform::kWaitObject0);
    // Starts at a value the thread never returns, so the 0 checked below must have come from
    // getExitCodeThread.
    std::uint32_t code = 99;
    EXPECT_TRUE(kernel().getExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0u);
    kernel().closeHandle(thread);
    kernel().leaveCriticalSection(section);
    kernel().leaveCriticalSection(section);
    kernel().deleteCriticalSection(section);
    EXPECT_EQ(section.id, 0u);
    // A deleted section takes nothing.
    EXPECT_FALSE(kernel().tryEnterCriticalSection(section));
}

TEST(KernelTest, ThreadPrioritiesReadBackAsTheyWereSet) {
    // The thread returns at once, but its handle stays usable until it is closed.
    const platform::Handle thread =
        kernel().createThread([](void*) -> std::uint32_t { return 5; }, nullptr, nullptr);
    ASSERT_TRUE(thread.valid());
    for (const int level : {platform::kThreadPriorityAboveNormal, platform::kThreadPriorityNormal,
                            platform::kThreadPriorityHighest, platform::kThreadPriorityIdle}) {
        // The thread may already have ended when a level is set, so the level is read back only if
        // the call accepted it.
        if (kernel().setThreadPriority(thread, level)) {
            EXPECT_EQ(kernel().getThreadPriority(thread), level);
        }
    }
    // "Above idle" has no desktop level of its own: it runs, and reads, as "lowest".
    kernel().setThreadPriority(thread, platform::kThreadPriorityAboveIdle);
    EXPECT_EQ(kernel().getThreadPriority(thread), platform::kThreadPriorityLowest);
    // A level outside the accepted range is refused, not rounded to the nearest one.
    EXPECT_FALSE(kernel().setThreadPriority(thread, 8));
    kernel().waitForSingleObject(thread, 10000);
    kernel().closeHandle(thread);
}

}  // namespace
}  // namespace win32
