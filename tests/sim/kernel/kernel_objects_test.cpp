// Events, waits, critical sections, threads and handles as programs see them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/kernel/kernel_fixture.h"

namespace sim::kernel {
namespace {

using platform::Handle;
using platform::kInfinite;
using platform::kWaitObject0;
using platform::kWaitTimeout;
using testing::KernelFixture;

// Runs the same scenario once per reset mode. Three threads wait up to 1000 ms and one signal
// comes at 10 ms. With auto reset the first waiter released takes the signal, the other two time
// out, and the count is 1; with manual reset the event stays signalled and the count is 3.
TEST(Events, AutoResetReleasesExactlyOneWaiterManualResetReleasesAll) {
    for (bool manual : {false, true}) {
        KernelFixture f;
        Handle event = f.kernel.createEvent(manual, false, nullptr);
        int released = 0;
        for (int i = 0; i < 3; ++i) {
            f.spawn([&] {
                // The finite time-out matters for the auto-reset round: the two threads that miss
                // the signal return with a time-out and leave the count alone, well inside the 5
                // seconds the run is given.
                if (f.kernel.waitForSingleObject(event, 1000) == kWaitObject0) {
                    ++released;
                }
                return 0u;
            });
        }
        f.spawn([&] {
            // Sleeping first lets all three waiters block, so the signal meets a full queue rather
            // than an event nobody waits for yet.
            f.kernel.sleep(10);
            f.kernel.setEvent(event);
            return 0u;
        });
        f.scheduler.runUntilIdle(seconds(5));
        EXPECT_EQ(released, manual ? 3 : 1) << "manual reset: " << manual;
    }
}

// An auto-reset event holds a flag, not a count. The second set finds it already signalled and
// adds nothing, so the first zero time-out wait takes the signal and the second one finds the
// event reset.
TEST(Events, SetTwiceIsStillOneSignal) {
    KernelFixture f;
    Handle event = f.kernel.createEvent(false, false, nullptr);
    std::vector<std::uint32_t> results;
    f.spawn([&] {
        f.kernel.setEvent(event);
        f.kernel.setEvent(event);
        results.push_back(f.kernel.waitForSingleObject(event, 0));
        results.push_back(f.kernel.waitForSingleObject(event, 0));
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(results, (std::vector<std::uint32_t>{kWaitObject0, kWaitTimeout}));
}

// The event is manual-reset, so a plain set would leave it signalled and the late wait would
// succeed. A pulse at 1 ms lets both blocked threads go, yet the pulsing thread's own wait
// straight after it times out.
TEST(Events, PulseReleasesOnlyThoseWaitingAndLeavesTheEventReset) {
    KernelFixture f;
    Handle event = f.kernel.createEvent(true, false, nullptr);
    int released = 0;
    std::uint32_t late = 0;
    for (int i = 0; i < 2; ++i) {
        f.spawn([&] {
            // The comparison adds 1 for a successful wait and 0 for any other result.
            released += f.kernel.waitForSingleObject(event, kInfinite) == kWaitObject0;
            return 0u;
        });
    }
    f.spawn([&] {
        // The waiters must be blocked before the pulse: it leaves no signal behind, so a thread
        // that came to its infinite wait later would stay there and the count would fall short of
        // 2.
        f.kernel.sleep(1);
        f.kernel.pulseEvent(event);
        late = f.kernel.waitForSingleObject(event, 0);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(released, 2);
    EXPECT_EQ(late, kWaitTimeout);
}

// Creating an event under a name in use gives a second handle to the same object. The data set
// through the first handle is read through the second, and the mode and state asked for in the
// second call are ignored.
TEST(Events, NamedEventIsOpenedWithItsModeStateAndData) {
    KernelFixture f;
    Handle first, second, other;
    std::uint32_t secondError = 0, firstError = 0, data = 0, waited = 0;
    f.spawn([&] {
        first = f.kernel.createEvent(true, true, u"BarcodeEndScan");
        // The last error has to be read before the next kernel call, which may overwrite it. It is
        // what tells a newly made event from an opened one, as both calls return a usable handle.
        firstError = f.kernel.getLastError();
        f.kernel.setEventData(first, 2);
        // Asks for auto reset and not signalled, gets the existing manual, signalled event.
        second = f.kernel.createEvent(false, false, u"BarcodeEndScan");
        secondError = f.kernel.getLastError();
        data = f.kernel.getEventData(second);
        // Two waits are needed to show the mode: an auto-reset event would satisfy the first and
        // time out on the second, which would change the sum.
        waited = f.kernel.waitForSingleObject(second, 0) + f.kernel.waitForSingleObject(second, 0);
        other = f.kernel.createEvent(false, false, u"barcodeendscan");  // names are exact
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(firstError, platform::kErrorSuccess);
    EXPECT_EQ(secondError, platform::kErrorAlreadyExists);
    EXPECT_NE(first, second);
    EXPECT_EQ(data, 2u);
    EXPECT_EQ(waited, 2 * kWaitObject0);  // manual reset: stays signalled
    EXPECT_TRUE(other.valid());
}

// Closing the only handle destroys the event and frees its name, so the second create makes a new
// object and reports success. Had the name outlived the handle, the error would be
// kErrorAlreadyExists.
TEST(Events, NameIsGoneWithItsLastHandle) {
    KernelFixture f;
    std::uint32_t error = 0;
    f.spawn([&] {
        Handle h = f.kernel.createEvent(false, false, u"PresslingEvent");
        f.kernel.closeHandle(h);
        f.kernel.createEvent(false, false, u"PresslingEvent");
        error = f.kernel.getLastError();
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(error, platform::kErrorSuccess);
}

// A wait for any of several objects returns kWaitObject0 plus the index of the object that
// satisfied it, and when several are signalled the lowest index wins. With the states {false,
// true, true} the result is kWaitObject0 + 1, although index 2 is signalled as well.
TEST(Waits, SeveralObjectsReportTheLowestSignalledIndex) {
    struct Case {
        std::vector<bool> signalled;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{false, true, true}, kWaitObject0 + 1},
        {{true, false, true}, kWaitObject0},
        {{false, false, true}, kWaitObject0 + 2},
        {{false, false, false}, kWaitTimeout},
    };
    for (const Case& c : cases) {
        // Each case gets its own fixture, so no handles or signals carry over from the case
        // before.
        KernelFixture f;
        std::vector<Handle> events;
        for (bool s : c.signalled) {
            events.push_back(f.kernel.createEvent(false, s, nullptr));
        }
        std::uint32_t result = 0;
        f.spawn([&] {
            // The time-out of zero makes this a poll: with nothing signalled it returns
            // kWaitTimeout at once instead of blocking.
            result = f.kernel.waitForMultipleObjects(static_cast<std::uint32_t>(events.size()),
                                                     events.data(), false, 0);
            return 0u;
        });
        f.scheduler.runUntilIdle(seconds(1));
        EXPECT_EQ(result, c.expected);
    }
}

// Event a starts signalled and b does not, so the wait-all blocks at 0 ms without taking a. At 5
// ms the other thread takes a's signal and sets it again, and at 10 ms it sets b. Only then are
// both taken in one step, which is why the waiter wakes at 10 ms and finds a reset.
TEST(Waits, WaitAllTakesNothingUntilEveryObjectIsSignalled) {
    KernelFixture f;
    Handle a = f.kernel.createEvent(false, true, nullptr);
    Handle b = f.kernel.createEvent(false, false, nullptr);
    std::uint32_t all = 0, aStillSet = 0, wokeAt = 0;
    f.spawn([&] {
        const Handle both[] = {a, b};
        all = f.kernel.waitForMultipleObjects(2, both, true, kInfinite);
        wokeAt = f.kernel.tickCount();
        aStillSet = f.kernel.waitForSingleObject(a, 0);
        return 0u;
    });
    std::uint32_t peek = 0;
    f.spawn([&] {
        f.kernel.sleep(5);
        // While the wait-all is pending, `a` is still there for others.
        peek = f.kernel.waitForSingleObject(a, 0);
        // The poll just above consumed a's signal, since the event is auto-reset. Without setting
        // it again, b alone could not complete the wait-all and its infinite wait would never end.
        f.kernel.setEvent(a);
        f.kernel.sleep(5);
        f.kernel.setEvent(b);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(peek, kWaitObject0);
    EXPECT_EQ(all, kWaitObject0);
    EXPECT_EQ(wokeAt, 10u);
    EXPECT_EQ(aStillSet, kWaitTimeout);  // both auto-reset events were consumed
}

// The time-out counts from the moment the wait begins, not from the start of the run: 3 ms of
// sleep plus 25 ms of waiting ends at tick 28.
TEST(Waits, TimeOutEndsTheWaitExactlyOnTime) {
    KernelFixture f;
    Handle event = f.kernel.createEvent(false, false, nullptr);
    std::uint32_t result = 0, at = 0;
    f.spawn([&] {
        // The odd offset keeps the start of the wait apart from time zero, so a deadline wrongly
        // taken as absolute would show up as 25.
        f.kernel.sleep(3);
        result = f.kernel.waitForSingleObject(event, 25);
        at = f.kernel.tickCount();
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(result, kWaitTimeout);
    EXPECT_EQ(at, 28u);
}

// The signal at 40 ms comes long before the deadline at 1000 ms. Besides the wait's result, the
// test checks the clock after the run: a deadline left armed would draw the run on to 1000 ms.
TEST(Waits, ASignalBeforeTheTimeOutCancelsIt) {
    KernelFixture f;
    Handle event = f.kernel.createEvent(false, false, nullptr);
    std::uint32_t result = 0, at = 0;
    f.spawn([&] {
        result = f.kernel.waitForSingleObject(event, 1000);
        at = f.kernel.tickCount();
        return 0u;
    });
    f.spawn([&] {
        f.kernel.sleep(40);
        f.kernel.setEvent(event);
        return 0u;
    });
    auto run = f.scheduler.runUntilIdle(seconds(5));
    // Satisfied means the run ended because nothing was left to do, not because it reached its 5
    // second limit.
    EXPECT_EQ(run.status, RunStatus::Satisfied);
    EXPECT_EQ(result, kWaitObject0);
    EXPECT_EQ(at, 40u);
    EXPECT_EQ(f.scheduler.now(), millis(40));  // no stale time-out left to sit out
}

// Each bad call must fail at once with kWaitFailed and its own error code. The waits are infinite
// and the one real event is never signalled, so a call that wrongly blocked would leave result and
// error at 0 and fail both checks.
TEST(Waits, BadArgumentsFail) {
    KernelFixture f;
    Handle good = f.kernel.createEvent(false, false, nullptr);
    struct Case {
        const char* what;
        std::vector<Handle> handles;
        bool waitAll;
        std::uint32_t error;
    };
    // The last two rows use a valid handle throughout, so it is the repetition or the number of
    // objects that is refused, not a handle. The repeated handle is tried with wait-all, the 65
    // handles with wait-any.
    const Case cases[] = {
        {"null handle", {platform::kNullHandle}, false, platform::kErrorInvalidHandle},
        {"invalid value", {platform::kInvalidHandle}, false, platform::kErrorInvalidHandle},
        {"made-up handle", {Handle{0x1234}}, false, platform::kErrorInvalidHandle},
        {"no objects", {}, false, platform::kErrorInvalidParameter},
        {"same object twice in wait-all", {good, good}, true, platform::kErrorInvalidParameter},
        {"65 objects", std::vector<Handle>(65, good), false, platform::kErrorInvalidParameter},
    };
    for (const Case& c : cases) {
        std::uint32_t result = 0, error = 0;
        f.spawn([&] {
            result = f.kernel.waitForMultipleObjects(static_cast<std::uint32_t>(c.handles.size()),
                                                     c.handles.data(), c.waitAll, kInfinite);
            // Read by the same thread right after the failed call, before another kernel call can
            // replace the value.
            error = f.kernel.getLastError();
            return 0u;
        });
        f.scheduler.runUntilIdle(seconds(1));
        EXPECT_EQ(result, platform::kWaitFailed) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// Three handles go through four calls each, which gives 12 failures, and the old handle used after
// a new event exists gives the 13th. The error is read once per handle, after its fourth call,
// which makes three entries.
TEST(Handles, EveryCallOnAClosedOrInvalidHandleFails) {
    KernelFixture f;
    std::vector<bool> results;
    std::vector<std::uint32_t> errors;
    f.spawn([&] {
        Handle event = f.kernel.createEvent(false, false, nullptr);
        EXPECT_TRUE(f.kernel.closeHandle(event));
        for (Handle h : {event, platform::kInvalidHandle, platform::kNullHandle}) {
            results.push_back(f.kernel.setEvent(h));
            results.push_back(f.kernel.resetEvent(h));
            results.push_back(f.kernel.setEventData(h, 1));
            results.push_back(f.kernel.closeHandle(h));
            errors.push_back(f.kernel.getLastError());
        }
        // A new object in the reused slot is not reachable through the old handle.
        Handle reused = f.kernel.createEvent(false, false, nullptr);
        // Handle values must differ even when the table slot is the same; otherwise a program
        // holding a closed handle would act on an unrelated object.
        EXPECT_NE(reused, event);
        results.push_back(f.kernel.setEvent(event));
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(results, std::vector<bool>(13, false));
    EXPECT_EQ(errors, std::vector<std::uint32_t>(3, platform::kErrorInvalidHandle));
}

// The section counts its owner's entries and is free only after as many leaves. The first thread
// enters twice at 0 ms and leaves at 10 and 20 ms; the second tries at 5, 15 and 25 ms, so only
// the last try succeeds.
TEST(CriticalSections, TryEnterFailsWhileAnotherThreadHoldsIt) {
    KernelFixture f;
    platform::CriticalSection section;
    std::vector<bool> tries;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        f.kernel.enterCriticalSection(section);
        EXPECT_TRUE(f.kernel.tryEnterCriticalSection(section));  // recursive for the owner
        f.kernel.sleep(10);
        f.kernel.leaveCriticalSection(section);
        f.kernel.sleep(10);
        f.kernel.leaveCriticalSection(section);
        return 0u;
    });
    f.spawn([&] {
        // The delay also guarantees that the other thread has initialised the section before it is
        // first tried here.
        f.kernel.sleep(5);
        tries.push_back(f.kernel.tryEnterCriticalSection(section));  // held twice
        f.kernel.sleep(10);
        tries.push_back(f.kernel.tryEnterCriticalSection(section));  // still held once
        f.kernel.sleep(10);
        tries.push_back(f.kernel.tryEnterCriticalSection(section));  // free
        f.kernel.leaveCriticalSection(section);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(tries, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(f.scheduler.misuse().empty());
}

// The holder keeps the section until 100 ms while threads 1, 2 and 3 arrive at 1, 2 and 3 ms. Each
// then holds it for 10 ms, so they enter at 100, 110 and 120 ms.
TEST(CriticalSections, ContendedEnterWaitsAndOwnershipPassesInArrivalOrder) {
    KernelFixture f;
    platform::CriticalSection section;
    std::vector<std::pair<int, std::uint32_t>> entries;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        f.kernel.enterCriticalSection(section);
        f.kernel.sleep(100);
        f.kernel.leaveCriticalSection(section);
        return 0u;
    });
    for (int id = 1; id <= 3; ++id) {
        f.spawn([&, id] {
            // The staggered sleeps fix the arrival order that the expected entries depend on.
            f.kernel.sleep(static_cast<std::uint32_t>(id));
            f.kernel.enterCriticalSection(section);
            entries.emplace_back(id, f.kernel.tickCount());
            f.kernel.sleep(10);
            f.kernel.leaveCriticalSection(section);
            return 0u;
        });
    }
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(entries, (std::vector<std::pair<int, std::uint32_t>>{{1, 100}, {2, 110}, {3, 120}}));
}

// Three calls are misuse: leaving a section not owned, entering one never initialised and entering
// a deleted one. Deleting the free section is legitimate and adds no record. Reaching a count of 3
// also shows that the earlier bad calls returned to the program.
TEST(CriticalSections, MisuseIsReportedNotFatal) {
    KernelFixture f;
    platform::CriticalSection section, never;
    f.spawn([&] {
        f.kernel.initializeCriticalSection(section);
        f.kernel.leaveCriticalSection(section);  // not owned
        f.kernel.enterCriticalSection(never);    // never initialised
        f.kernel.deleteCriticalSection(section);
        f.kernel.enterCriticalSection(section);  // deleted
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(f.scheduler.misuse().size(), 3u);
}

// The child's argument points at before, which the parent fills with the child's exit code while
// it is still running, kStillActive. The child then returns 7 plus that value, so the final code
// shows both that the argument arrived and that the child ran after the query.
TEST(Threads, ThreadHandleIsSignalledAtTheEndWithItsExitCode) {
    KernelFixture f;
    std::uint32_t before = 0, after = 0, waited = 0;
    int priority = 0;
    f.spawn([&] {
        Handle child = f.kernel.createThread(
            [](void* argument) -> std::uint32_t {
                return 7 + *static_cast<std::uint32_t*>(argument);
            },
            &before, nullptr);
        EXPECT_TRUE(f.kernel.setThreadPriority(child, platform::kThreadPriorityAboveNormal));
        priority = f.kernel.getThreadPriority(child);
        f.kernel.getExitCodeThread(child, &before);
        // Waiting blocks the parent and gives the child its turn. Had the child run before the
        // query above, it would have read 0 and returned 7.
        waited = f.kernel.waitForSingleObject(child, kInfinite);
        f.kernel.getExitCodeThread(child, &after);
        EXPECT_FALSE(f.kernel.setThreadPriority(child, 9));
        f.kernel.closeHandle(child);
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_EQ(priority, platform::kThreadPriorityAboveNormal);
    EXPECT_EQ(waited, kWaitObject0);
    EXPECT_EQ(after, 7u + platform::kStillActive);
}

TEST(Threads, AThreadWithoutRoomForItsHandleIsNotStarted) {
    KernelFixture f;
    // Static because the thread function is passed as a plain function pointer, so its lambda
    // cannot capture a local.
    static bool ran;
    // A static keeps its value when the test is repeated in one process, so it is cleared here.
    ran = false;
    Handle child{};
    std::uint32_t error = 0;
    std::size_t threadsBefore = 0;
    f.spawn([&] {
        // Fill the process's handle table.
        while (f.kernel.createEvent(false, false, nullptr).valid()) {
        }
        // Counted after the table is full, so that only the failing createThread could change the
        // number.
        threadsBefore = f.process->threads().size();
        // The createEvent that ended the loop failed and may have left its own error; clearing it
        // ensures that the code read below comes from createThread.
        f.kernel.setLastError(platform::kErrorSuccess);
        child = f.kernel.createThread(
            [](void*) -> std::uint32_t {
                ran = true;
                return 0;
            },
            nullptr, nullptr);
        error = f.kernel.getLastError();
        return 0u;
    });
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_FALSE(child.valid());
    EXPECT_EQ(error, platform::kErrorNotEnoughMemory);
    EXPECT_FALSE(ran);
    EXPECT_EQ(f.process->threads().size(), threadsBefore);
}

// A second process shares the fixture's scheduler and names but has its own handles and service.
// Its main thread returns 5 at 10 ms, which must set the exit code, unwind the blocked worker,
// close the open handles and free the event's name.
TEST(Processes, ReturnFromTheMainThreadEndsTheProcessAndItsOtherThreads) {
    KernelFixture f;
    auto process = std::make_shared<KernelProcess>(2, "app", f.names, 0);
    static KernelService* appKernel;
    KernelService kernel(f.scheduler, *process);
    // The worker is a captureless lambda whose one argument already carries the flag, so it
    // reaches the service through this static pointer.
    appKernel = &kernel;
    bool workerUnwound = false;
    f.spawn(
        [&] {
            // The returned handle is dropped without being closed, so only the end of the process
            // can close it.
            kernel.createEvent(false, false, u"Left");
            kernel.createThread(
                [](void* flag) -> std::uint32_t {
                    // The worker never gets past its infinite sleep, so the flag can be set only
                    // if ending the thread unwinds its stack and runs destructors.
                    struct Guard {
                        bool* flag;
                        ~Guard() { *flag = true; }
                    } guard{static_cast<bool*>(flag)};
                    appKernel->sleep(platform::kInfinite);
                    return 1;
                },
                &workerUnwound, nullptr);
            // Gives the worker time to start and block with its guard in place before the process
            // ends.
            kernel.sleep(10);
            return 5u;
        },
        "app main", process.get());
    f.scheduler.runUntilIdle(seconds(1));
    EXPECT_TRUE(process->ended());
    EXPECT_EQ(process->exitCode(), 5u);
    EXPECT_TRUE(workerUnwound);
    EXPECT_TRUE(process->threads().empty());
    EXPECT_EQ(process->handles().openCount(), 0u);
    EXPECT_EQ(f.names.findEvent(u"Left"), nullptr);  // its last handle went with the process
    appKernel = nullptr;
}

}  // namespace
}  // namespace sim::kernel
