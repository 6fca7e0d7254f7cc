#include "simulator/demo.h"

#include <filesystem>

#include "simulator/scenario/scenario_runner.h"

namespace simulator {

namespace {

constexpr std::string_view kDemoScript =
    R"(# The tour: the handheld with its shielded pod is switched on and Codewick brings the
# engine up (six seconds of warm-up, then every setting), then the scan button (key 0) is
# pressed in front of three barcodes and once in front of nothing.
handheld pod shielded
handheld boot
run until idle
expect running codewick

present 0x03 "TALVIK-0042"         # Code 128
key press 0
run until idle

present 0x0B "4006381333931"       # EAN-13
key press 0
run until idle

present 0x01 "PART-7731"           # Code 39
key press 0
run until idle

present nothing                    # nothing in front: a no-read
key press 0
run until idle
expect engine decodes 3
expect engine noreads 1

show typed
report handheld
)";

}  // namespace

std::string_view demoScript() {
    return kDemoScript;
}

int runDemo(std::ostream& out, std::ostream& errors) {
    ScenarioRunner runner(out, errors, std::filesystem::current_path());
    return runner.runText(kDemoScript, "demo", std::filesystem::current_path());
}

}  // namespace simulator
