/*
 * Binds the patterns of the scenario language to the functions that carry them out. In a pattern,
 * plain words stand for themselves, while `<...>` and `{...|...}` words are placeholders, the kind
 * that readArgument() can read. The expectation handlers find the values in step.arguments by
 * position, counting placeholders only: in `expect wire <text> times <count>` the text is argument
 * 0 and the count argument 1, since `times` takes no place. Moving or adding a placeholder in such
 * a pattern therefore needs the same change in its handler. Two patterns may share a handler, as
 * `handheld boot` and `handheld power on` do.
 */
#include "simulator/scenario/command_table.h"

#include "simulator/scenario/expect_commands.h"
#include "simulator/scenario/handheld_commands.h"
#include "simulator/scenario/input_commands.h"
#include "simulator/scenario/output_commands.h"
#include "simulator/scenario/power_commands.h"
#include "simulator/scenario/screen_commands.h"
#include "simulator/scenario/time_commands.h"

namespace simulator {

namespace {

// Where two patterns share a beginning, the longer comes first, so that its own message is the
// one a malformed line gets when both got equally far.
constexpr ScenarioCommand kCommands[] = {
    // Set-up, and the machine's life.
    {"handheld pod {shielded|nonshielded|none}", &handheldPod},
    {"handheld file <path> from <host-file>", &handheldFile},
    {"handheld delete <path>", &handheldDelete},
    {"handheld registry <registry-key> <name> dword <dword>", &handheldRegistryDword},
    {"handheld registry <registry-key> <name> string <string>", &handheldRegistryString},
    {"handheld boot", &handheldPowerOn},
    {"handheld start menu <text>", &startMenuProgram},
    {"handheld start {codewick|pressling}", &handheldStart},
    {"handheld exit codewick", &handheldExit},
    {"handheld rotate {0|90|180|270}", &handheldRotate},
    {"handheld kill {codewick|pressling}", &handheldKill},
    {"handheld power off", &handheldPowerOff},
    {"handheld power on", &handheldPowerOn},
    {"handheld reboot", &handheldReboot},

    // Time.
    {"run until idle", &runUntilIdle},
    {"run until debug <text>", &runUntilDebug},
    {"run <duration>", &runFor},

    // The world outside.
    {"present nothing", &presentNothing},
    {"present <byte> from <host-file>", &presentBarcodeFile},
    {"present <byte> <text>", &presentBarcode},
    {"key press <key> hold <duration>", &keyPressHold},
    {"key press <key>", &keyPress},
    {"key down <key>", &keyDown},
    {"key up <key>", &keyUp},
    {"engine fault clear", &engineFaultClear},
    {"engine fault {nak|wrong-opcode|silent|bad-checksum|cut-short} always", &engineFaultAlways},
    {"engine fault {nak|wrong-opcode|silent|bad-checksum|cut-short} <count>", &engineFaultCount},
    {"engine fault {no-cts|unexpected-packet|never-wake|ignore-rate}", &engineFaultFlag},
    {"engine packet size <count>", &enginePacketSize},
    {"clear typed", &clearTyped},
    {"answer message {ok|cancel|yes|no}", &answerMessage},

    // Expectations.
    {"expect typed from <host-file>", &expectTypedFile},
    {"expect typed <text>", &expectTyped},
    {"expect key events <count>", &expectKeyEvents},
    {"expect debug <text>", &expectDebug},
    {"expect no debug <text>", &expectNoDebug},
    {"expect running {codewick|pressling}", &expectRunning},
    {"expect not running {codewick|pressling}", &expectNotRunning},
    {"expect handheld {on|off}", &expectHandheldPower},
    {"expect start menu <text>", &expectStartMenu},
    {"expect file <path> bytes <count>", &expectFileBytes},
    {"expect file <path> same as <host-file>", &expectFileSame},
    {"expect no file <path>", &expectNoFile},
    {"expect registry key <registry-key>", &expectRegistryKey},
    {"expect registry <registry-key> <name> dword <dword>", &expectRegistryDword},
    {"expect registry <registry-key> <name> string <string>", &expectRegistryString},
    {"expect no registry key <registry-key>", &expectNoRegistryKey},
    {"expect no registry <registry-key> <name>", &expectNoRegistryValue},
    {"expect engine aiming {on|off}", &expectEngineAiming},
    {"expect engine {requests|decodes|noreads} <count>", &expectEngineCount},
    {"expect wire <text> times <count>", &expectWireTimes},
    {"expect wire <text>", &expectWire},
    {"expect no wire <text>", &expectNoWire},
    {"expect press started <path>", &expectPressStarted},
    {"expect message <text>", &expectMessage},
    {"expect no message", &expectNoMessage},
    {"expect beeps {asterisk|exclamation|any} <count>", &expectBeeps},

    // Saving and showing.
    {"save wire <host-file>", &saveWire},
    {"save keys <host-file>", &saveKeys},
    {"save debug <host-file>", &saveDebug},
    {"save registry <host-file>", &saveRegistry},
    {"save file <path> <host-file>", &saveFile},
    {"show typed", &showTyped},
    {"show wire", &showWire},
    {"show keys", &showKeys},
    {"show debug", &showDebug},
    {"show registry", &showRegistry},
    {"show messages", &showMessages},
    {"show beeps", &showBeeps},
    {"show processes", &showProcesses},
    {"report {handheld|pc}", &report},
    // The screen, as a person uses it.
    {"on {handheld|pc}", &onMachine},
    {"click <count>", &click},
    {"choose <count> <count>", &choose},
    {"arrow <count> {up|down}", &arrow},
    {"tab <count> <count>", &tab},
    {"answer {ok|cancel|yes|no}", &answer},
    {"done", &done},
    {"key {escape|enter|tab|space|backspace|delete}", &pressNamedKey},
    {"expect text <count> <text>", &expectText},
    {"expect checked <count>", &expectChecked},
    {"expect unchecked <count>", &expectUnchecked},
    {"save screen <host-file>", &saveScreen},
    {"pc start desktop <text>", &pcStartDesktopWith},
    {"pc start desktop", &pcStartDesktop},
};

}  // namespace

// Hands out the rows in the order written, which carries meaning where patterns share a beginning.
// A new command needs a row here and a handler from one of the included headers. A new `<...>`
// word also needs a row in kPlaceholders, or reading it fails as an unknown placeholder. A new
// word inside braces needs no such row, but the handler must know it: expectEngineCount() looks
// the chosen word up in kEngineCounts and fails when it is not there.
std::span<const ScenarioCommand> scenarioCommands() {
    // The span points straight at the table. That is sound because kCommands has static storage
    // and lives as long as the program, so callers may keep the span. Its length comes from the
    // array, so an added row needs no count changed elsewhere.
    return kCommands;
}

}  // namespace simulator
