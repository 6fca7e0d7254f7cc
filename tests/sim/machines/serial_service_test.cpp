// The serial calls of a process reach only the ports its handles name: a closed, invalid or
// foreign handle fails every call, and missing out-pointers are refused.
#include "sim/machines/serial_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "tests/sim/hw/serial/serial_test_handheld.h"

namespace sim::hw {
namespace {

using testing::SerialTestHandheld;

using Call = std::function<bool(platform::System&, platform::Handle)>;

// The name is there for failure messages, and for tests that must leave certain calls out.
struct NamedCall {
    const char* name;
    Call call;
};

// Lists the calls that take a port handle, the two file calls among them, since a port is read and
// written through files(). Each entry passes usable arguments and its own local out-variables, so
// the handle is the only thing that can make it fail. What a call writes out is thrown away; only
// its success is returned.
std::vector<NamedCall> everyCall() {
    return {
        {"getCommState",
         [](platform::System& s, platform::Handle h) {
             platform::Dcb dcb;
             return s.serial().getCommState(h, &dcb);
         }},
        {"setCommState",
         [](platform::System& s, platform::Handle h) {
             return s.serial().setCommState(h, platform::Dcb{});
         }},
        {"getCommTimeouts",
         [](platform::System& s, platform::Handle h) {
             platform::CommTimeouts timeouts;
             return s.serial().getCommTimeouts(h, &timeouts);
         }},
        {"setCommTimeouts",
         [](platform::System& s, platform::Handle h) {
             return s.serial().setCommTimeouts(h, platform::CommTimeouts{});
         }},
        {"setCommMask",
         [](platform::System& s, platform::Handle h) {
             return s.serial().setCommMask(h, platform::kEvCts);
         }},
        {"getCommMask",
         [](platform::System& s, platform::Handle h) {
             std::uint32_t mask = 0;
             return s.serial().getCommMask(h, &mask);
         }},
        {"getCommModemStatus",
         [](platform::System& s, platform::Handle h) {
             std::uint32_t status = 0;
             return s.serial().getCommModemStatus(h, &status);
         }},
        {"escapeCommFunction",
         [](platform::System& s, platform::Handle h) {
             return s.serial().escapeCommFunction(h, platform::kSetRts);
         }},
        {"setupComm",
         [](platform::System& s, platform::Handle h) { return s.serial().setupComm(h, 64, 64); }},
        {"clearCommError",
         [](platform::System& s, platform::Handle h) {
             platform::ComStat stat;
             // The pointer for the errors is left null on purpose. It is optional, so it does not
             // cause the failure these tests look for.
             return s.serial().clearCommError(h, nullptr, &stat);
         }},
        {"purgeComm",
         [](platform::System& s, platform::Handle h) {
             return s.serial().purgeComm(h, platform::kPurgeRxClear);
         }},
        {"readFile",
         [](platform::System& s, platform::Handle h) {
             std::uint8_t byte = 0;
             std::uint32_t got = 0;
             return s.files().readFile(h, &byte, 1, &got);
         }},
        {"writeFile",
         [](platform::System& s, platform::Handle h) {
             const std::uint8_t byte = 0;
             std::uint32_t written = 0;
             return s.files().writeFile(h, &byte, 1, &written);
         }},
    };
}

// Runs the whole list against four handles and expects the same error from each pair. The closed
// port was a good handle once, and the event is a good handle still but of another kind, so it is
// not enough for a call to check that a handle is open.
TEST(SerialServiceTest, EveryCallFailsOnAHandleThatNamesNoOpenPort) {
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        platform::Handle closed = SerialTestHandheld::openPort(system);
        // The port has to open first, or the closed handle would be just another invalid one.
        ASSERT_TRUE(closed.valid());
        ASSERT_TRUE(system.kernel().closeHandle(closed));
        // The event is created after the port was closed and stays open through the loop, so its
        // handle names a live object for every call.
        platform::Handle event = system.kernel().createEvent(false, false, nullptr);
        struct Case {
            const char* name;
            platform::Handle handle;
        };
        const Case handles[] = {
            {"closed port", closed},
            {"invalid handle", platform::kInvalidHandle},
            {"null handle", platform::kNullHandle},
            {"event", event},
        };
        for (const Case& h : handles) {
            for (const NamedCall& c : everyCall()) {
                // Each call expects the same error, so without this reset a call that failed
                // silently would pass on the error left by the one before it.
                system.kernel().setLastError(0);
                EXPECT_FALSE(c.call(system, h.handle)) << h.name << ": " << c.name;
                EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidHandle)
                    << h.name << ": " << c.name;
            }
        }
        system.kernel().closeHandle(event);
    });
    // None of it reached the line.
    EXPECT_EQ(handheld.hostSends(), 0u);
}

// A file handle is valid for files() and still no port, so the serial calls must look at what the
// handle names. They are expected to answer as they do for a closed handle.
TEST(SerialServiceTest, SerialCallsFailOnAFile) {
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        // The file is made new, so the test needs nothing on the handheld beforehand.
        platform::Handle file = system.files().createFile(
            u"\\Notes.txt", platform::kGenericRead | platform::kGenericWrite, 0,
            platform::kCreateAlways, platform::kFileAttributeNormal);
        ASSERT_TRUE(file.valid());
        for (const NamedCall& c : everyCall()) {
            const std::string_view name = c.name;
            // These two are the only calls of the list that a file handle may succeed with. They
            // are picked out by the names given in everyCall(), so a renamed entry there has to be
            // renamed here too.
            if (name == "readFile" || name == "writeFile") {
                continue;  // a file reads and writes
            }
            EXPECT_FALSE(c.call(system, file)) << c.name;
            EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidHandle) << c.name;
        }
        system.kernel().closeHandle(file);
    });
}

// The port is open here, so the null pointer is the only thing wrong. The error must therefore be
// the one for a bad parameter, not the one for a bad handle that the other tests expect.
TEST(SerialServiceTest, MissingOutPointersAreRefused) {
    SerialTestHandheld handheld;
    handheld.run([&](platform::System& system) {
        platform::Serial& serial = system.serial();
        platform::Handle port = SerialTestHandheld::openPort(system);
        // The lambdas hold references to the port and the serial service, so they have to run
        // before the handle is closed at the end of the body.
        const std::function<bool()> calls[] = {
            [&] { return serial.getCommState(port, nullptr); },
            [&] { return serial.getCommTimeouts(port, nullptr); },
            [&] { return serial.getCommMask(port, nullptr); },
            [&] { return serial.getCommModemStatus(port, nullptr); },
        };
        for (const auto& call : calls) {
            EXPECT_FALSE(call());
            EXPECT_EQ(system.kernel().getLastError(), platform::kErrorInvalidParameter);
        }
        // Both reports of clearCommError are optional.
        EXPECT_TRUE(serial.clearCommError(port, nullptr, nullptr));
        // Closed only after the optional case has run, because that one must succeed and needs an
        // open port.
        system.kernel().closeHandle(port);
    });
}

}  // namespace
}  // namespace sim::hw
