// talvik-sim as a person runs it: stopped with Ctrl-C, kill -TERM or by closing the terminal it
// saves the whole simulation, and the next start continues from it; a second signal while it
// saves does not cut the save short; a taken port is the first thing it says; a state folder
// that cannot be written stops it before it runs, unless it is told to save nothing; a state
// folder another simulator runs on is refused, and free again once that one has ended.
#include "simulator/interactive.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/simulator/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;
using talvik::testing::ChildProcess;
using talvik::testing::TempFolder;
using namespace std::chrono_literals;

// These bound failures only: the waits return as soon as the text appears or the child's streams
// close, so generous limits cost a passing run nothing.
constexpr auto kStartLimit = 20s;
constexpr auto kStopLimit = 30s;
// The build must define TALVIK_SIM_PATH as a string literal. ChildProcess starts it with
// posix_spawn, which does not search PATH, so it has to be a path to the program.
constexpr char kSimulator[] = TALVIK_SIM_PATH;

// A talvik-sim on a free port with its own state folder.
class Simulator {
public:
    explicit Simulator(const std::filesystem::path& state, std::vector<std::string> more = {}) {
        // Port 0 lets the system pick a free port, so tests can run side by side; awaitPort then
        // reads the chosen one from the output. The constructor does not wait for the simulator to
        // be ready.
        std::vector<std::string> arguments{kSimulator, "--port", "0", "--state", state.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        child_ = std::make_unique<ChildProcess>(arguments);
    }

    // The port it serves on, once it says so; 0 when it does not.
    int awaitPort() {
        // Waits for the marker first, then searches everything printed so far. Output arrives in
        // pieces, and searching early could find only part of the address.
        if (!child_->awaitOutput("(Ctrl-C stops it)", kStartLimit)) {
            return 0;
        }
        std::smatch found;
        // A reference to the child's own string, because std::smatch keeps iterators into what was
        // searched and found[1] is read afterwards.
        const std::string& out = child_->out();
        return std::regex_search(out, found, std::regex("127\\.0\\.0\\.1:(\\d+)/"))
                   ? std::stoi(found[1])
                   : 0;
    }
    ChildProcess& process() { return *child_; }

private:
    // Destroying it kills a child that has not been seen to end, so a failed ASSERT that leaves a
    // test early leaves no simulator running.
    std::unique_ptr<ChildProcess> child_;
};

json devices(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/api/devices");
    // Null json when the request got no answer at all; a body that is not JSON makes parse throw,
    // which fails the test.
    return answer ? json::parse(answer->body) : json();
}

int post(int port, const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Post(path.c_str(), body, "application/json");
    // 0 is no HTTP status, so a request without an answer cannot pass for a 200.
    return answer ? answer->status : 0;
}

TEST(InteractiveTest, EachWayOfStoppingSavesAndTheNextStartContinues) {
    const struct {
        const char* name;
        int signal;
    } stops[] = {{"Ctrl-C", SIGINT}, {"kill -TERM", SIGTERM}, {"the terminal closed", SIGHUP}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        // A new folder for each signal, so that what one round saved cannot make the next one
        // pass.
        const TempFolder state("interactive");
        {
            // The inner scope ends the first simulator's object before the second one starts on
            // the same folder.
            Simulator first(state.path());
            const int port = first.awaitPort();
            ASSERT_NE(port, 0) << first.process().out() << first.process().err();
            // These posts change the card, the pod and the cradle; the same values are looked for
            // in the second simulator, which is sent no posts of its own.
            ASSERT_EQ(post(port, "/api/handheld/card",
                           R"({"readOnly":true,"sizeBytes":1048576,"freeBytes":4096})"),
                      200);
            ASSERT_EQ(post(port, "/api/handheld/pod", R"({"fitted":false})"), 200);
            ASSERT_EQ(post(port, "/api/cradle", R"({"connected":false})"), 200);
            first.process().signal(stop.signal);
            // 0 means that the simulator handled the signal and returned. Had the signal killed
            // it, awaitExit would give 128 plus its number, such as 130 for SIGINT. Waiting for
            // the exit also reads both streams to their end, so the search for the save message
            // below sees the whole output.
            EXPECT_EQ(first.process().awaitExit(kStopLimit), 0) << first.process().err();
            EXPECT_NE(first.process().out().find("saved the simulation"), std::string::npos)
                << first.process().out() << first.process().err();
        }
        // Checked before the second simulator starts, so the file can only come from the first.
        ASSERT_TRUE(std::filesystem::exists(state.path() / "current" / "devices.json"));
        Simulator second(state.path());
        const int port = second.awaitPort();
        ASSERT_NE(port, 0) << second.process().err();
        EXPECT_NE(second.process().out().find("continues from"), std::string::npos)
            << second.process().out();
        const json kept = devices(port);
        EXPECT_EQ(kept["card"]["readOnly"], true) << kept;
        EXPECT_EQ(kept["card"]["sizeBytes"], 1048576) << kept;
        EXPECT_EQ(kept["card"]["freeBytes"], 4096) << kept;
        EXPECT_EQ(kept["pod"]["fitted"], false) << kept;
        EXPECT_EQ(kept["cradled"], false) << kept;
        second.process().signal(SIGINT);
        EXPECT_EQ(second.process().awaitExit(kStopLimit), 0);
    }
}

// Ctrl-C pressed again while the simulator stops: it goes on, and the save completes.
TEST(InteractiveTest, SecondSignalWaitsForTheSave) {
    const TempFolder state("interactive");
    Simulator simulator(state.path());
    const int port = simulator.awaitPort();
    ASSERT_NE(port, 0) << simulator.process().err();
    ASSERT_EQ(post(port, "/api/handheld/card", R"({"readOnly":true})"), 200);
    simulator.process().signal(SIGINT);
    // The second signal must wait for this line. Two SIGINTs sent back to back can merge into one
    // while the first is still pending, and the test would then not reach the stopping simulator
    // at all.
    ASSERT_TRUE(simulator.process().awaitOutput("talvik-sim: stopping", kStopLimit));
    simulator.process().signal(SIGINT);
    EXPECT_EQ(simulator.process().awaitExit(kStopLimit), 0) << simulator.process().err();
    std::ifstream saved(state.path() / "current" / "devices.json");
    // Parsing is part of the check: a file cut off in the middle of the save would make parse
    // throw.
    EXPECT_EQ(json::parse(saved)["card"]["readOnly"], true);
}

TEST(InteractiveTest, TakenPortIsTheFirstThingSaid) {
    httplib::Server holder;
    // The port stays bound for as long as holder lives, which is to the end of the test; nothing
    // needs to be served on it.
    const int taken = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(taken, 0);
    const TempFolder state("interactive");
    // Started directly rather than through Simulator, which would pass port 0. The state folder is
    // a subfolder that does not exist yet, so its absence at the end shows that the refused start
    // did not create it.
    ChildProcess simulator({kSimulator, "--port", std::to_string(taken), "--state",
                            (state.path() / "state").string()});
    EXPECT_EQ(simulator.awaitExit(kStopLimit), 1);
    EXPECT_EQ(simulator.out(), "");
    // The whole of the error output is compared, not searched, so any other line before or after
    // this one fails the test.
    EXPECT_EQ(simulator.err(), "talvik-sim: cannot listen on 127.0.0.1:" + std::to_string(taken) +
                                   ": the port is taken or not allowed; choose another with "
                                   "--port N\n");
    EXPECT_FALSE(std::filesystem::exists(state.path() / "state"));
}

TEST(InteractiveTest, StateFolderThatCannotBeWrittenIsFoundBeforeTheRun) {
    const TempFolder state("interactive");
    // A regular file stands where the path needs a folder. No user can create a folder beneath it,
    // whereas permission bits would not stop a test run as root.
    std::ofstream(state.path() / "a file") << "x";
    const std::string unwritable = (state.path() / "a file" / "state").string();
    ChildProcess refused({kSimulator, "--port", "0", "--state", unwritable});
    EXPECT_EQ(refused.awaitExit(kStopLimit), 1);
    EXPECT_EQ(refused.out(), "");
    EXPECT_NE(refused.err().find("the state folder cannot be used"), std::string::npos)
        << refused.err();
    EXPECT_NE(refused.err().find("--no-save"), std::string::npos) << refused.err();

    // The same unusable path again, so --no-save alone makes the difference between refusal and a
    // normal start.
    Simulator unsaved(unwritable, {"--no-save"});
    ASSERT_NE(unsaved.awaitPort(), 0) << unsaved.process().err();
    EXPECT_NE(unsaved.process().out().find("nothing will be saved"), std::string::npos);
    unsaved.process().signal(SIGTERM);
    EXPECT_EQ(unsaved.process().awaitExit(kStopLimit), 0) << unsaved.process().err();
}

// Two simulators saving into one folder: the last to stop would silently win.
TEST(InteractiveTest, StateFolderInUseByAnotherSimulatorIsRefused) {
    const TempFolder state("interactive");
    // Held by pointer so that it can be dropped halfway through the test, before the third
    // simulator starts.
    auto first = std::make_unique<Simulator>(state.path());
    ASSERT_NE(first->awaitPort(), 0) << first->process().err();

    // The first simulator has already said its port, so it is running on the folder when this one
    // tries it.
    ChildProcess second({kSimulator, "--port", "0", "--state", state.path().string()});
    EXPECT_EQ(second.awaitExit(kStopLimit), 1);
    EXPECT_EQ(second.out(), "");
    EXPECT_EQ(second.err(), "talvik-sim: the state folder cannot be used: " +
                                state.path().string() +
                                " is in use by another simulator; give another with --state DIR, "
                                "or run without saving with --no-save\n");
    // One that saves nothing leaves the folder alone, and may run beside it.
    Simulator unsaved(state.path(), {"--no-save"});
    ASSERT_NE(unsaved.awaitPort(), 0) << unsaved.process().err();
    unsaved.process().signal(SIGTERM);
    EXPECT_EQ(unsaved.process().awaitExit(kStopLimit), 0);

    // However the first one ends, even killed, the folder is free again.
    first->process().signal(SIGKILL);
    // SIGKILL leaves the simulator no chance to tidy up, so the folder must come free without its
    // help. The wait makes sure that the process has really gone; the third start could otherwise
    // race with its end.
    first->process().awaitExit(kStopLimit);
    first.reset();
    Simulator third(state.path());
    ASSERT_NE(third.awaitPort(), 0) << third.process().err();
    third.process().signal(SIGINT);
    EXPECT_EQ(third.process().awaitExit(kStopLimit), 0) << third.process().err();
}

struct OptionCase {
    std::vector<std::string> words;
    const char* error;  // null: accepted
};

TEST(InteractiveTest, OptionsSayWhatTheyNeed) {
    // Two kinds of message are told apart. A value that is absent, empty or itself an option gives
    // "needs", so --state does not swallow --factory as a folder name; a value that is there but
    // will not do gives "takes" and is quoted back, as 65536 is, one past the highest port.
    const OptionCase cases[] = {
        {{"--state"}, "--state needs a folder"},
        {{"--state", ""}, "--state needs a folder"},
        {{"--state", "--factory"}, "--state needs a folder"},
        {{"--port", "--state", "/tmp/x"}, "--port needs a port number from 0 to 65535"},
        {{"--port"}, "--port needs a port number from 0 to 65535"},
        {{"--port", "70000"}, "--port takes a port number from 0 to 65535, not 70000"},
        {{"--pace"}, "--pace needs a number from 1 to 1000"},
        {{"--pace", "0.5"}, "--pace takes a number from 1 to 1000, not 0.5"},
        {{"--fast"}, "unknown option --fast"},
        // A port is its decimal digits alone, for the page and every bridge alike.
        {{"--port", "80.0"}, "--port takes a port number from 0 to 65535, not 80.0"},
        {{"--port", "1e3"}, "--port takes a port number from 0 to 65535, not 1e3"},
        {{"--port", "0x50"}, "--port takes a port number from 0 to 65535, not 0x50"},
        {{"--port", " 80"}, "--port takes a port number from 0 to 65535, not  80"},
        {{"--pace", "1e2"}, "--pace takes a number from 1 to 1000, not 1e2"},
        {{"--pace", "0x10"}, "--pace takes a number from 1 to 1000, not 0x10"},
        {{"--engine-port"}, "--engine-port needs a port number from 0 to 65535"},
        {{"--cradle-port", "--factory"}, "--cradle-port needs a port number from 0 to 65535"},
        {{"--device-port", "x"}, "--device-port takes a port number from 0 to 65535, not x"},
        {{"--engine-port", "65536"},
         "--engine-port takes a port number from 0 to 65535, not 65536"},
        {{"--other-port", "1"}, "unknown option --other-port"},
        {{"--state", "/tmp/x", "--no-save", "--factory", "--port", "0", "--pace", "2"}, nullptr},
    };
    for (const OptionCase& option : cases) {
        // The pointers refer to the strings in option.words, which outlive the parse; the cast is
        // there because the table is const.
        std::vector<char*> words;
        for (const std::string& word : option.words) {
            words.push_back(const_cast<char*>(word.c_str()));
        }
        const auto parsed = simulator::parseInteractiveOptions(words);
        // The expectations in this branch are those of the single accepted row. Another accepted
        // row would need the same folder, pace and flags, or its own checks.
        if (option.error == nullptr) {
            ASSERT_TRUE(parsed) << parsed.error();
            EXPECT_FALSE(parsed->save);
            EXPECT_TRUE(parsed->factory);
            EXPECT_EQ(parsed->stateFolder, "/tmp/x");
            EXPECT_EQ(parsed->pace, 2.0);
        } else {
            EXPECT_FALSE(parsed) << option.words[0];
            EXPECT_EQ(parsed.error(), option.error);
        }
    }
}

TEST(InteractiveTest, EachPortGoesToItsServer) {
    // Takes both ends of the port range, 0 and 65535, and leaves --cradle-port out.
    std::vector<std::string> given{"--port",        "8080", "--engine-port", "0",
                                   "--device-port", "65535", "--pace",       "2.5"};
    std::vector<char*> words;
    for (std::string& word : given) {
        words.push_back(word.data());
    }
    const auto parsed = simulator::parseInteractiveOptions(words);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->port, 8080);
    EXPECT_EQ(parsed->bridges.enginePort, 0);
    // A port not given stays empty, which is different from the 0 given for the engine: 0 is a
    // value that was asked for.
    EXPECT_EQ(parsed->bridges.cradlePort, std::nullopt);
    EXPECT_EQ(parsed->bridges.devicePort, 65535);
    // A pace may have a fraction. 2.5 is exact in binary, so plain equality will do.
    EXPECT_EQ(parsed->pace, 2.5);
}

// A command line it cannot run says what is wrong with it, then how it is used, and exits 2.
TEST(InteractiveTest, ACommandLineItCannotRunSaysWhy) {
    const struct {
        std::vector<std::string> words;
        std::string said;
    } cases[] = {
        {{"script"}, "script takes one FILE, the scenario script to run"},
        {{"script", "a.scenario", "b.scenario"}, "script takes one FILE, the scenario script to run"},
        {{"demo", "now"}, "demo takes nothing after it"},
        {{"tour"}, "unknown command tour"},
        {{"-x"}, "unknown command -x"},
        {{"--port", "80.0"}, "--port takes a port number from 0 to 65535, not 80.0"},
    };
    // The last row shows that a message from the option parser reaches the user unchanged, behind
    // the program's name.
    for (const auto& line : cases) {
        std::vector<std::string> arguments{kSimulator};
        arguments.insert(arguments.end(), line.words.begin(), line.words.end());
        ChildProcess simulator(arguments);
        // 2 sets a wrong command line apart from a start that failed, which exits 1 in the tests
        // above.
        EXPECT_EQ(simulator.awaitExit(kStopLimit), 2) << line.said;
        EXPECT_EQ(simulator.out(), "");
        // Only the beginning is fixed, up to "usage: ", so the help text can change without
        // touching this test.
        EXPECT_TRUE(simulator.err().starts_with("talvik-sim: " + line.said + "\nusage: "))
            << simulator.err();
    }
}

// A bridge's port that is taken ends the start at once, every time: the page's listener, not yet
// started then, is no thread left waiting for a connection that never comes.
TEST(InteractiveTest, ABridgePortThatIsTakenEndsTheStart) {
    httplib::Server holder;
    const int taken = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(taken, 0);
    const TempFolder state("interactive");
    // A thread left waiting may depend on timing and show in some starts only, so one good start
    // would prove little.
    constexpr int kStarts = 8;
    for (int start = 0; start < kStarts; ++start) {
        // Port 0 for the page leaves the engine port as the one that cannot be bound.
        ChildProcess simulator({kSimulator, "--port", "0", "--state", state.path().string(),
                                "--factory", "--no-save", "--engine-port", std::to_string(taken)});
        // A start that hangs gives no exit status, which is not equal to 1, so it fails here once
        // the limit has passed; the child is then killed as the object goes.
        EXPECT_EQ(simulator.awaitExit(kStartLimit), 1) << "start " << start;
        EXPECT_NE(simulator.err().find("cannot listen on 127.0.0.1:" + std::to_string(taken) +
                                       " for the engine line"),
                  std::string::npos)
            << simulator.err();
        // The page's address must not be announced by a simulator that is about to give up.
        EXPECT_EQ(simulator.out().find("the simulator is at"), std::string::npos)
            << simulator.out();
    }
}

}  // namespace
