/*
 * Holds a fixed scenario script as text and runs it through a ScenarioRunner, the same text that
 * demoScript hands out.
 */
#include "simulator/demo.h"

#include <filesystem>

#include "simulator/scenario/scenario_runner.h"

namespace simulator {

namespace {

// The script checks itself: three presented barcodes and one empty scan, each followed by a press
// of key 0 and a run until idle, have to add up to the 3 decodes and 1 no-read expected after
// them, so adding or removing a scan means changing those counts. In a raw literal quotes need no
// escaping, but a closing parenthesis directly followed by a double quote would end the text
// early.
constexpr std::string_view kDemoScript =
    R"(# The tour: the handheld with its shielded pod is switched on and Codewick brings the
# engine up (six seconds of warm-up, then every setting), then the scan button (key 0) is
# pressed in front of three barcodes and once in front of nothing. Then the PC stages an
# operating-system update on the cradled handheld. The screens are saved as PNG files in the
# current folder.
handheld pod shielded
handheld boot
run 1s
save screen demo_power_on_box.png      # the power-on box while the engine comes up
save screen demo_power_on_box.json
run until idle
expect running codewick
save screen demo_main_window.png
save screen demo_main_window.json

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
click 1051                         # Barcode Setup: the setup sheet
run 1s
save screen demo_setup_sheet.png       # the User page; its title and ok in the task bar
save screen demo_setup_sheet.json
tab 1101 2                         # the General page
run 1s
save screen demo_general_page.png
done
run 1s
save screen demo_handheld.png

# The operating-system update from the PC: TalvikDesktop asks the handheld, is confirmed,
# starts the lock screen and stages the update on the memory card.
pc start desktop
run 1s
save screen demo_installer.png
click 1001                         # Install: ask the handheld
run 15s
expect text 1000 "The handheld is ready. Press Install to start the update. Do not take the handheld out of its cradle."
click 1001                         # Install: stage the update
run 2s
on handheld
save screen demo_lock_screen.png
on pc
run 60s
click 1001                         # the list of staged files
run 1s
expect text 1000 "These files were copied to the memory card: QXCab.cab, NFCNAND.bin."
save screen demo_installer_done.png
save screen demo_installer_done.json      # every window and control with its text
run 10s
click 1                            # OK ends the installer
run 1s
report handheld
report pc
)";

}  // namespace

// The view points at a string literal, so it stays valid for the whole run of the program.
std::string_view demoScript() {
    return kDemoScript;
}

int runDemo(std::ostream& out, std::ostream& errors) {
    // The current folder is looked up when the demo runs; current_path throws if the system cannot
    // tell it, so that case leaves as an exception and not as an exit code.
    ScenarioRunner runner(out, errors, std::filesystem::current_path());
    return runner.runText(kDemoScript, "demo", std::filesystem::current_path());
}

}  // namespace simulator
