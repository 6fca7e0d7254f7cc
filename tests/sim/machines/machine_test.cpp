// Machines and processes: programs start from their images, reach their machine's services
// through the System they are given, and end with an exit code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "tests/support/started_process.h"

namespace sim::machines {
namespace {

using kernel::seconds;

// Test programs run the body the test gave them.
std::function<std::uint32_t(platform::System&)> gBody;
// Calls whatever body the current test put in gBody and returns its result as the exit code. Both
// program ids lead here, on the handheld and the PC alike, so a test that needs several roles
// tells them apart by the command line. Tests start installed images with startProcess, let
// simulated time pass, and then check captured values, process objects, logs and registry. The
// body has to be set before the start, and what it captures has to live until the simulation has
// run.
std::uint32_t runBody(platform::System& system) { return gBody(system); }

class MachineTest : public ::testing::Test {
protected:
    MachineTest() {
        sim.programs().add({"probe", &runBody, false});
        // Runs the same function as probe and differs in the last field, which marks a program
        // linked to the device platform library. That mark is what makes its start fail on the PC.
        sim.programs().add({"pod-user", &runBody, true});
        install(sim.handheld(), u"\\Windows\\Probe.exe", "probe");
        install(sim.pc(), u"\\Program Files\\Probe.exe", "probe");
    }
    // Lets go of the body and its references to the finished test's locals.
    ~MachineTest() override { gBody = nullptr; }

    // The image only names a program id, and nothing here checks that the id is registered.
    // StartFailsWithoutARealImage uses this to install an image that no program answers to.
    static void install(Machine& machine, std::u16string_view path, std::string_view id) {
        memory(machine).writeFile(path, makeProgramImage(id));
    }
    // An unchecked cast that relies on the machine's files being a MemoryFileSystem; it allows
    // whole files to be written without a process.
    static fs::MemoryFileSystem& memory(Machine& machine) {
        return static_cast<fs::MemoryFileSystem&>(machine.files());
    }

    Simulation sim;
};

TEST_F(MachineTest, ProgramStartsFromItsImageAndEndsWithItsExitCode) {
    std::u16string seenCommandLine;
    std::uint32_t endedAt = 0;
    gBody = [&](platform::System& system) {
        seenCommandLine = system.commandLine();
        system.kernel().sleep(250);
        endedAt = system.kernel().tickCount();
        return 42u;
    };
    // The path differs in case from the installed \Windows\Probe.exe, so the start also shows that
    // the lookup ignores case.
    auto process =
        talvik::testing::started(sim.handheld().startProcess(u"\\windows\\PROBE.EXE", u"-x 1"));
    ASSERT_NE(process, nullptr);
    sim.runUntilIdle(seconds(5));
    EXPECT_TRUE(process->ended());
    EXPECT_EQ(process->exitCode(), 42u);
    EXPECT_EQ(seenCommandLine, u"-x 1");
    // The count begins at 0 and the body slept 250 ms, so starting the program adds no simulated
    // time.
    EXPECT_EQ(endedAt, 250u);
}

TEST_F(MachineTest, KeepsEveryRunningProcessAndTheNewestEndedOnes) {
    gBody = [](platform::System& system) {
        // The command line picks the role: "stay" sleeps for 1000 seconds, longer than the whole
        // test simulates, and the other runs end at once.
        if (std::u16string_view(system.commandLine()) == u"stay") {
            system.kernel().sleep(1'000'000);
        }
        return 0u;
    };
    const auto staying =
        talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u"stay"));
    sim.runFor(seconds(1));
    std::vector<std::uint32_t> ended;
    // The number has to exceed Machine::kEndedProcessesKept, or nothing would be forgotten. Each
    // run gets one second to end before the next one starts.
    for (int i = 0; i < 150; ++i) {
        const auto process =
            talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u""));
        ASSERT_NE(process, nullptr);
        ended.push_back(process->id());
        sim.runFor(seconds(1));
    }
    // The next start forgets the oldest of the 150 that ended beyond the number kept.
    talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u"stay"));
    const auto& kept = sim.handheld().processes();
    // The two beyond the limit are the running ones: the process started first and the one started
    // just now.
    ASSERT_EQ(kept.size(), Machine::kEndedProcessesKept + 2);
    EXPECT_EQ(kept.front(), staying) << "a running process is never forgotten";
    for (std::size_t i = 0; i < Machine::kEndedProcessesKept; ++i) {
        // Index 0 holds the staying process, hence the + 1, and the ended ones kept are the last
        // of the 150 in their order. With a limit of 100, for example, kept[1] would be ended[50].
        EXPECT_EQ(kept[i + 1]->id(), ended[ended.size() - Machine::kEndedProcessesKept + i]);
    }
}

TEST_F(MachineTest, StartFailsWithoutARealImage) {
    install(sim.handheld(), u"\\Windows\\Other.exe", "no-such-program");
    memory(sim.handheld()).writeFile(u"\\Windows\\Text.exe", std::string_view("hello"));
    memory(sim.handheld())
        .writeFile(u"\\Windows\\Cut.exe", makeProgramImage("probe").substr(0, 10));
    install(sim.pc(), u"\\Program Files\\PodUser.exe", "pod-user");
    struct Case {
        Machine& machine;
        const char16_t* path;
        std::uint32_t error;
    };
    // Text.exe is no image, Cut.exe is only the first 10 characters of one, and Other.exe is whole
    // but names an unregistered id; all three give kErrorBadExeFormat. A missing file and a
    // missing folder have different errors, and a folder given as the program is refused with a
    // third.
    const Case cases[] = {
        {sim.handheld(), u"\\Windows\\Missing.exe", platform::kErrorFileNotFound},
        {sim.handheld(), u"\\Nowhere\\Probe.exe", platform::kErrorPathNotFound},
        {sim.handheld(), u"\\Windows\\Text.exe", platform::kErrorBadExeFormat},
        {sim.handheld(), u"\\Windows\\Cut.exe", platform::kErrorBadExeFormat},
        {sim.handheld(), u"\\Windows\\Other.exe", platform::kErrorBadExeFormat},
        {sim.handheld(), u"\\Windows", platform::kErrorAccessDenied},
        // Linked to the device platform library, which the PC does not have.
        {sim.pc(), u"\\Program Files\\PodUser.exe", platform::kErrorModNotFound},
    };
    for (const Case& c : cases) {
        const auto start = c.machine.startProcess(c.path, u"");
        ASSERT_FALSE(start);
        EXPECT_EQ(start.error(), c.error);
    }
    EXPECT_TRUE(sim.handheld().processes().empty());
}

TEST_F(MachineTest, DebugLinesAreKeptPerMachineWithTimeAndProcess) {
    gBody = [](platform::System& system) {
        system.kernel().sleep(3);
        platform::debugPrintf(system.debug(), u"ERROR: Scan error code %u\r\n", 21u);
        return 0u;
    };
    auto process =
        talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u""));
    sim.runUntilIdle(seconds(1));
    ASSERT_EQ(sim.handheld().debugLog().lines().size(), 1u);
    const DebugLine& line = sim.handheld().debugLog().lines()[0];
    // The text is kept as formatted, with its line ending.
    EXPECT_EQ(line.text, u"ERROR: Scan error code 21\r\n");
    // This is simulated time: the 3 ms the body slept before it wrote the line.
    EXPECT_EQ(line.time, kernel::millis(3));
    EXPECT_EQ(line.process, "probe");
    EXPECT_EQ(line.processId, process->id());
    EXPECT_TRUE(sim.pc().debugLog().lines().empty());
}

TEST_F(MachineTest, NamedEventsAreSharedByTheProcessesOfOneMachineOnly) {
    std::uint32_t waited = 0, data = 0, pcError = 0, signalledAt = 0, wokeAt = 0;
    gBody = [&](platform::System& system) {
        auto& k = system.kernel();
        const std::u16string role = system.commandLine();
        // The three roles create the event under the same name. On the handheld the second
        // creation reaches the event that the first one made, which is how the two processes meet.
        platform::Handle event = k.createEvent(false, false, u"PresslingEvent");
        if (role == u"waiter") {
            waited = k.waitForSingleObject(event, 1000);
            wokeAt = k.tickCount();
            data = k.getEventData(event);
        } else if (role == u"signaller") {
            k.sleep(10);
            signalledAt = k.tickCount();
            // The data goes in before the signal, because the waiter reads it as soon as it wakes
            // and could otherwise find the old value.
            k.setEventData(event, 7);
            k.setEvent(event);
        } else {
            pcError = k.getLastError();  // a new event: the PC has its own namespace
        }
        k.closeHandle(event);
        return 0u;
    };
    talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u"waiter"));
    talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u"signaller"));
    talvik::testing::started(sim.pc().startProcess(u"\\Program Files\\Probe.exe", u"pc"));
    sim.runUntilIdle(seconds(5));
    EXPECT_EQ(waited, platform::kWaitObject0);
    EXPECT_EQ(data, 7u);
    EXPECT_EQ(pcError, platform::kErrorSuccess);
    EXPECT_EQ(signalledAt, 10u);
    // The waiter wakes in the same tick as the signal, at 10, long before its timeout of 1000 ms.
    EXPECT_EQ(wokeAt, 10u);
}

TEST_F(MachineTest, DevicePlatformLibraryLoadsByNameAndReachesThePod) {
    // loadedResult starts at 9 and becomes 99 if the function is not found, so 0 can only come
    // from the call itself.
    std::uint32_t loadedResult = 9, missingError = 0;
    std::uint8_t identification = 0;
    bool foundMissingFunction = true;
    gBody = [&](platform::System& system) {
        auto& libraries = system.libraries();
        platform::Module module = libraries.loadLibrary(u"qxapi.DLL");
        // The lookup by name carries no signature, so the type in the cast has to match the
        // function behind the name; nothing checks it.
        auto read = reinterpret_cast<platform::qxapi::QXGetI2CRegisterFn>(
            libraries.getProcAddress(module, platform::qxapi::kQXGetI2CRegister));
        // Serves as input and output: {0x20, 0x00, 0x00} goes in, and the fitted pod's 0x21 comes
        // back in the last byte.
        std::uint8_t buffer[3] = {0x20, 0x00, 0x00};
        loadedResult = read != nullptr ? read(buffer, 3) : 99;
        identification = buffer[2];
        foundMissingFunction = libraries.getProcAddress(module, u"QXNoSuchThing") != nullptr;
        libraries.freeLibrary(module);
        if (!libraries.loadLibrary(u"Missing.dll").valid()) {
            missingError = system.kernel().getLastError();
        }
        return 0u;
    };
    // The pod has to be fitted before the simulation runs, as the body reads it at once.
    sim.handheld().podLines()->fitPod(0x21);
    talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u""));
    sim.runUntilIdle(seconds(1));
    EXPECT_EQ(loadedResult, 0u);
    EXPECT_EQ(identification, 0x21);
    EXPECT_FALSE(foundMissingFunction);
    EXPECT_EQ(missingError, platform::kErrorModNotFound);
    // A function reached by name is logged as well, with the buffer as it stood after the call.
    // The failed lookups leave no line.
    EXPECT_EQ(sim.handheld().podLines()->logLines(),
              (std::vector<std::string>{"QXGetI2CRegister(&{0x20, 0x00, 0x21}, 3) = 0"}));
}

TEST_F(MachineTest, ProgramBoundToThePlatformLibraryCallsItDirectly) {
    std::uint32_t levels = 0;
    gBody = [&](platform::System& system) {
        system.qxapi().QXSetGPIODirection(0x10, 0x10);
        system.qxapi().QXSetGPIO(0x10, 0x10);
        system.qxapi().QXGetGPIO(&levels);
        return 0u;
    };
    install(sim.handheld(), u"\\Windows\\PodUser.exe", "pod-user");
    ASSERT_NE(talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\PodUser.exe", u"")),
              nullptr);
    sim.runUntilIdle(seconds(1));
    // Compares the driven line alone, as other lines may read high.
    EXPECT_EQ(levels & 0x10, 0x10u);
    // The two setting calls and the reading call leave one entry each.
    EXPECT_EQ(sim.handheld().podLines()->log().size(), 3u);
}

TEST_F(MachineTest, RegistryIsTheMachinesAndSurvivesTheProcess) {
    gBody = [](platform::System& system) {
        platform::RegKey key;
        std::uint32_t disposition = 0;
        system.registry().createKey(platform::kHKeyLocalMachine, u"Software\\Veltra\\Codewick",
                                    &key, &disposition);
        const std::uint32_t one = 1;
        system.registry().setValue(key, u"StartMinimized", platform::kRegDword,
                                   reinterpret_cast<const std::uint8_t*>(&one), sizeof one);
        system.registry().closeKey(key);
        // Used as the exit code, so that the test can tell from outside that the key was new.
        return disposition;
    };
    auto process =
        talvik::testing::started(sim.handheld().startProcess(u"\\Windows\\Probe.exe", u""));
    sim.runUntilIdle(seconds(1));
    EXPECT_EQ(process->exitCode(), platform::kRegCreatedNewKey);
    // Key and value names were written in mixed case and are looked up in lower case, so the
    // registry has to ignore case. The value is read from the machine after the process has ended.
    EXPECT_EQ(sim.handheld().registry().getDword(registry::RegistryRoot::kLocalMachine,
                                                 u"software\\veltra\\codewick", u"startminimized"),
              1u);
    // The body closed the one key it opened, so the process has none left on its account.
    EXPECT_EQ(process->openRegistryKeys(), 0u);
}

}  // namespace
}  // namespace sim::machines
