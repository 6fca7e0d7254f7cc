// A scenario reads a trace whole though the handheld keeps only the newest part of it: with
// rings that keep a handful of records, what a run saves, counts, finds and compares is exactly
// what a run that keeps everything gets, because what leaves a ring goes to the run's spool.
// Without a spool, a command that needs the whole trace says what is missing.
#include "simulator/scenario/whole_traces.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit_simulation.h"
#include "simulator/scenario/command_table.h"
#include "simulator/scenario/scenario_context.h"
#include "simulator/scenario/scenario_parser.h"
#include "tests/support/temp_folder.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

// Two scans of a 600-byte barcode (three data packets each) and a no-read between them.
constexpr char kScans[] = R"(handheld boot
run until idle
present 0x03 from long.txt
key press 0
run until idle
present nothing
key press 0
run until debug "Scan error code 25"
run until idle
present 0x03 from long.txt
key press 0
run until idle
)";

// What reads the traces whole, every command passing on a run that keeps everything.
constexpr char kReadings[] = R"(expect typed from typed.txt
expect key events 3244
expect wire "H> 04 D0" times 7
expect wire "H> 04 E4"
expect no wire "H> 04 C5"
expect debug "Shielded barcode pod found"
expect no debug "no line holds this"
save wire w.txt
save keys k.txt
save debug d.txt
)";

struct StepResult {
    bool passed;
    std::string detail;
    bool operator==(const StepResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StepResult& result) {
    return out << (result.passed ? "passed: " : "failed: ") << result.detail.substr(0, 200);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WholeTracesTest : public ::testing::Test {
protected:
    WholeTracesTest() {
        std::string barcode;
        for (int i = 0; i < 600; ++i) {
            barcode += "aB3-xY7+Qr9/Zk1.Mn5:"[i % 20];
        }
        std::ofstream(folder.path() / "long.txt", std::ios::binary) << barcode;
        typed = barcode + "\r" + barcode + "\r";
        std::ofstream(folder.path() / "typed.txt", std::ios::binary) << typed;
    }

    enum class Rings { KeepAll, KeepAFew };

    // Runs the script as the runner does (spools for what it reads whole unless told not to),
    // going on past a failed step; the saved files go to `out`.
    std::vector<StepResult> run(const std::string& script, Rings rings, const fs::path& out,
                                bool spools = true) {
        const ParsedScenario parsed = ScenarioParser(scenarioCommands()).parse(script);
        EXPECT_TRUE(parsed.errors.empty());
        kit::KitSimulation simulation;
        sim::machines::Machine& handheld = simulation.handheld();
        if (rings == Rings::KeepAFew) {
            handheld.keyboardLog().setCapacity(7);
            handheld.debugLog().setCapacity(1);
            handheld.serialLine()->trace().setCapacity(5, 300);  // room for the longest send
            handheld.notes()->setKeptBytes(16);
        }
        fs::create_directories(out);
        ScenarioContext context(simulation, folder.path(), out);
        const TraceSpools traces(handheld, spools ? tracesReadWhole(parsed.steps) : 0);
        EXPECT_EQ(traces.error(), "");
        context.setSpools(&traces);
        std::vector<StepResult> results;
        for (const ScenarioStep& step : parsed.steps) {
            const StepOutcome outcome = step.command->handler(context, step);
            results.push_back({outcome.passed, outcome.detail});
        }
        return results;
    }

    talvik::testing::TempFolder folder;
    std::string typed;
};

TEST_F(WholeTracesTest, AFewRecordsKeptReadTheSameAsEverythingKept) {
    const std::string script = std::string(kScans) + kReadings;
    const fs::path out = folder.path() / "out";
    const auto saved = [&] {
        std::vector<std::string> files;
        for (const char* name : {"w.txt", "k.txt", "d.txt"}) {
            files.push_back(readFile(out / name));
            fs::remove(out / name);
        }
        return files;
    };
    const auto everything = run(script, Rings::KeepAll, out);
    const auto wholeFiles = saved();
    const auto few = run(script, Rings::KeepAFew, out);
    for (const StepResult& result : everything) {
        EXPECT_TRUE(result.passed) << result;
    }
    EXPECT_EQ(few, everything);
    for (const std::string& file : wholeFiles) {
        EXPECT_FALSE(file.empty());
    }
    EXPECT_EQ(saved(), wholeFiles);
}

TEST_F(WholeTracesTest, TheFirstDifferenceOfALongTextIsNamedWhereverItLies) {
    // Byte 5 left the note's memory long ago; byte 1190 is still kept.
    for (const std::size_t at : {5u, 1190u}) {
        std::string wrong = typed;
        wrong[at] = '#';
        std::ofstream(folder.path() / "wrong.txt", std::ios::binary) << wrong;
        const auto results = run(std::string(kScans) + "expect typed from wrong.txt\n",
                                 Rings::KeepAFew, folder.path() / "out");
        ASSERT_FALSE(results.back().passed);
        EXPECT_NE(results.back().detail.find("1202 bytes), found 1202 bytes differing from byte " +
                                             std::to_string(at) + " on"),
                  std::string::npos)
            << results.back().detail;
    }
}

TEST_F(WholeTracesTest, ShowingATraceShowsWhatIsKeptAndSaysSo) {
    const auto results =
        run(std::string(kScans) + "show keys\nshow wire\n", Rings::KeepAFew, folder.path() / "out");
    EXPECT_EQ(results[results.size() - 2].detail.rfind(
                  "(the newest 7 of 3244 key events; save keys FILE saves them all)\n", 0),
              0u)
        << results[results.size() - 2].detail;
    EXPECT_EQ(results.back().detail.rfind("(the newest ", 0), 0u) << results.back().detail;
}

TEST_F(WholeTracesTest, WithoutASpoolWhatIsNoLongerKeptIsNamed) {
    const auto results = run(std::string(kScans) + kReadings, Rings::KeepAFew,
                             folder.path() / "out", /*spools=*/false);
    EXPECT_EQ(results[12], (StepResult{false, "cannot compare the whole typed text: the first "
                                              "1190 typed bytes are no longer kept"}));
    EXPECT_EQ(results[13], (StepResult{true, "3244 key events"})) << "counted, kept or not";
    EXPECT_EQ(results.back(), (StepResult{false, "cannot save the whole trace: the first 4 "
                                                 "debug lines are no longer kept"}));
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "d.txt"));
}

}  // namespace
}  // namespace simulator
