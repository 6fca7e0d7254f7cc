/*
 * Turns the web API's input requests into acts on the simulated devices. A handler takes path
 * parts and JSON fields from the ApiRequest, checks the fields, looks up the device or machine,
 * and only then acts; the reply is an ApiReply with a status and a message. The status tells the
 * kinds of refusal apart: 400 for a malformed body, 409 for a device that is absent or in a state
 * that rules the act out, 422 for an input the operator or the scan engine turns down. Field reads
 * give a Result around an optional, so a value is reached with two dereferences, the first valid
 * after the failure check and the second for a required field.
 */
#include "simulator/web/input_handlers.h"

#include <span>
#include <string_view>

#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/engine/engine_decode_transfer.h"
#include "sim/hw/engine/engine_symbologies.h"
#include "sim/hw/keys/hardware_keys.h"
#include "sim/ui/driver/operator.h"
#include "simulator/screen_rotation.h"

namespace simulator::web {

namespace {

using sim::machines::Machine;
using sim::machines::Simulation;

// A tap of a hardware key: long enough for the scan thread to see the key held.
constexpr std::uint64_t kTapMs = 100;
// Also bounds an "ms" sent with the other key actions, since postKey reads the field for all of
// them.
constexpr std::uint64_t kLongestHoldMs = 60'000;
// Controls ids and list indexes the operator takes.
constexpr std::uint64_t kLargestId = 0xFFFF;
// Small enough that the cast to int in postOperator keeps the value.
constexpr std::uint64_t kLargestIndex = 0xFFFF;
// A card of up to 1 TiB.
constexpr std::uint64_t kLargestCard = 1ull << 40;
constexpr std::size_t kLongestLanguage = 8;
// A point of a screen a page taps: well beyond any screen's side.
constexpr std::uint64_t kLargestCoordinate = 0x7FFF;
// Text typed in one request: a line or two, as a person types it between looks at the screen.
constexpr std::size_t kLongestTyping = 256;

ApiReply bad(std::string_view error) {
    return ApiReply::error(400, error);
}

// A refusal by the operator becomes 422 with the operator's own words, which keeps 400 for
// requests that are wrong whatever the screen shows.
ApiReply operatorReply(const sim::ui::OperatorResult& result) {
    return result ? ApiReply::ok() : ApiReply::error(422, result.error());
}

}  // namespace

ApiReply postKey(Simulation& simulation, const ApiRequest& request) {
    sim::hw::KeyboardDriver* keys = simulation.handheld().keys();
    const std::string& action = request.path[1];
    // Needs a numeric path part: std::stoul throws on other text.
    const std::uint32_t key = static_cast<std::uint32_t>(std::stoul(request.path[0]));
    if (key >= sim::hw::kHardwareKeyCount) {
        return ApiReply::error(404, "no key " + request.path[0] + " (keys 0 to 3)");
    }
    // Required for "hold" alone. A "press" without it lasts kTapMs, and one that has it lasts that
    // long; "down" and "up" check its range but make no use of it.
    const auto ms = request.body.readUnsigned("ms", 1, kLongestHoldMs, action == "hold");
    if (!ms) {
        return bad(ms.error());
    }
    // Tested after the request itself, so a malformed one gets its 400 even on a handheld without
    // keys.
    if (keys == nullptr) {
        return ApiReply::error(409, "the handheld has no hardware keys");
    }
    bool done = false;
    if (action == "press" || action == "hold") {
        // Both actions are one timed hold: {"ms": 1500} asks for 1500 ms, a press with no "ms" for
        // 100.
        done = keys->hold(key, sim::kernel::millis(ms->value_or(kTapMs)));
    } else if (action == "down") {
        // The driver's press takes no duration, unlike the hold above. It is the API's "down", not
        // its "press".
        done = keys->press(key);
    } else {
        // Whatever is not press, hold or down lands here as "up", so a new action word needs a
        // branch of its own above.
        done = keys->release(key);
    }
    // The driver's false is reported as the key's state being in the way: a release of a key that
    // is not down, or a press or hold of one that is.
    if (!done) {
        return ApiReply::error(
            409, "key " + request.path[0] + (action == "up" ? " is not down" : " is down already"));
    }
    return ApiReply::ok();
}

ApiReply postBarcode(Simulation& simulation, const ApiRequest& request) {
    const auto nothing = request.body.readBool("nothing", false);
    if (!nothing) {
        return bad(nothing.error());
    }
    // An absent, null or false "nothing" means a barcode is being presented. The flag then serves
    // as `required` for the two reads below, so {"nothing": true} passes without a code type or
    // data.
    const bool present = !nothing->value_or(false);
    const auto read = request.body.readUnsigned("codeType", 0, 0xFF, present);
    const auto data = request.body.readString("data", sim::hw::kMaxBarcodeData, present);
    if (const auto failed = firstFailure(read, data)) {
        return bad(failed->error);
    }
    // Holds a value only when `present` is true, or when the request sent one anyway; the test of
    // `present` must stay ahead of the dereference below.
    const std::optional<std::uint64_t>& codeType = *read;
    // The engine decides what it can decode; the handheld's application need not know the code
    // type to be handed it (it shows one it has no name for as unknown).
    if (present && sim::hw::findSymbology(static_cast<std::uint8_t>(*codeType)) == nullptr) {
        return bad("code type " + std::to_string(*codeType) + " is not in the engine's table");
    }
    sim::hw::ScanEngine* engine = simulation.handheld().scanEngine();
    if (engine == nullptr) {
        return ApiReply::error(409, "the handheld has no scan engine");
    }
    if (!present) {
        // Answered with ok without asking whether a barcode was there.
        engine->removeBarcode();
        return ApiReply::ok();
    }
    const std::string& text = **data;
    // A view of the string inside `data`, not a copy, so `data` has to outlive the call. The
    // length counts bytes of UTF-8: "é" is handed over as two bytes and counts as two towards
    // kMaxBarcodeData.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    // Being in the table is not enough: the engine can still turn the barcode down. The request
    // was well formed, hence 422 and not 400.
    if (!engine->presentBarcode(static_cast<std::uint8_t>(*codeType), bytes)) {
        return ApiReply::error(
            422, "the engine takes no barcode of code type " + std::to_string(*codeType));
    }
    return ApiReply::ok();
}

// Reads the fields of all actions up front, with `required` set by the action named, and acts only
// when none has failed. A field the action has no use for may be left out but is still checked if
// sent: {"action": "done", "x": -1} is answered 400.
ApiReply postOperator(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    const auto named = request.body.readString("action", 16, true);
    if (!named) {
        return bad(named.error());
    }
    const std::string& action = **named;
    const bool needsId =
        action == "click" || action == "choose" || action == "arrow" || action == "tab";
    const bool needsIndex = action == "choose" || action == "tab";
    const auto text = request.body.readString("text", kLongestTyping, action == "type");
    const auto x = request.body.readUnsigned("x", 0, kLargestCoordinate, action == "tap");
    const auto y = request.body.readUnsigned("y", 0, kLargestCoordinate, action == "tap");
    // The range fits the std::uint8_t given to pressKey, so that cast loses nothing.
    const auto virtualKey = request.body.readUnsigned("virtualKey", 1, 0xFE, action == "key");
    const auto id = request.body.readUnsigned("id", 0, kLargestId, needsId);
    const auto index = request.body.readUnsigned("index", 0, kLargestIndex, needsIndex);
    const auto direction = request.body.readString("direction", 8, action == "arrow");
    const auto button = request.body.readString("button", 8, action == "answer");
    // Past this point the fields the action requires hold values. The double dereferences in the
    // branches below rest on that, so a new action that uses a field must also be added to that
    // field's `required` condition.
    if (const auto failed = firstFailure(text, x, y, virtualKey, id, index, direction, button)) {
        return bad(failed->error);
    }
    if (action == "arrow" && **direction != "up" && **direction != "down") {
        return bad("\"direction\" must be \"up\" or \"down\"");
    }
    sim::ui::Operator person(*machine);
    // Actions without a control or an item get 0 here and never pass it on.
    const auto control = static_cast<std::uint32_t>(id->value_or(0));
    const int item = static_cast<int>(index->value_or(0));
    if (action == "tap") {
        return operatorReply(
            person.tapAt(static_cast<std::int32_t>(**x), static_cast<std::int32_t>(**y)));
    }
    if (action == "click") {
        return operatorReply(person.click(control));
    }
    if (action == "choose") {
        return operatorReply(person.choose(control, item));
    }
    if (action == "arrow") {
        return operatorReply(person.arrow(control, **direction));
    }
    if (action == "tab") {
        return operatorReply(person.tab(control, item));
    }
    if (action == "answer") {
        return operatorReply(person.answer(**button));
    }
    if (action == "done") {
        return operatorReply(person.done());
    }
    if (action == "type") {
        // The US layout has keys for the printable characters; Enter, Backspace and the
        // others go as "key" with their virtual key.
        for (const char c : **text) {
            // Works whether char is signed or not: the bytes of a non-ASCII character are 0x80 and
            // up, which is either negative and below 0x20, or above 0x7E. Tabs and line breaks are
            // refused too. The whole text is checked before the first key is typed.
            if (c < 0x20 || c > 0x7E) {
                return bad(
                    "\"text\" must be printable ASCII characters; other keys go as "
                    "\"key\" with \"virtualKey\"");
            }
        }
        return operatorReply(person.type(**text));
    }
    if (action == "key") {
        return operatorReply(person.pressKey(static_cast<std::uint8_t>(**virtualKey)));
    }
    // Reached by unknown action words only, as each known one has returned above.
    return bad("no action \"" + action +
               "\" (tap, click, choose, arrow, tab, answer, done, type or key)");
}

ApiReply postRotate(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    // The range alone lets 45 through; values between the quarter turns are left to
    // orientationOfDegrees, whose empty answer leads to the 400 at the end.
    const auto degrees = request.body.readUnsigned("degrees", 0, 270, true);
    if (!degrees) {
        return bad(degrees.error());
    }
    if (const auto orientation = orientationOfDegrees(**degrees)) {
        return operatorReply(sim::ui::Operator(*machine).rotate(*orientation));
    }
    return bad("\"degrees\" must be 0, 90, 180 or 270");
}

// A partial update: a property whose field is absent stays as it is, except that a smaller size
// can cut the free space.
ApiReply postCard(Simulation& simulation, const ApiRequest& request) {
    const auto presentRead = request.body.readBool("present", false);
    const auto readOnlyRead = request.body.readBool("readOnly", false);
    const auto sizeRead = request.body.readUnsigned("sizeBytes", 1, kLargestCard, false);
    const auto freeRead = request.body.readUnsigned("freeBytes", 0, kLargestCard, false);
    if (const auto failed = firstFailure(presentRead, readOnlyRead, sizeRead, freeRead)) {
        return bad(failed->error);
    }
    const std::optional<bool>& present = *presentRead;
    const std::optional<bool>& readOnly = *readOnlyRead;
    const std::optional<std::uint64_t>& size = *sizeRead;
    const std::optional<std::uint64_t>& free = *freeRead;
    sim::hw::HandheldDevices* devices = simulation.handheld().devices();
    if (devices == nullptr) {
        return ApiReply::error(409, "the handheld has no card slot");
    }
    sim::hw::MemoryCard& card = devices->card;
    const std::uint64_t newSize = size.value_or(card.totalBytes());
    // Keeps free space within the size the card is about to have. For a card of 1000 bytes with
    // 800 free, a "sizeBytes" of 500 passes, as min(800, 500) is not above 500; adding a
    // "freeBytes" of 900 is refused, though 900 alone would pass against 1000.
    if (free.value_or(std::min(card.freeBytes(), newSize)) > newSize) {
        return bad("\"freeBytes\" must not be more than the card's size (" +
                   std::to_string(newSize) + " bytes)");
    }
    if (size) {
        card.setTotalBytes(*size);
        // With no "freeBytes" sent, shrinking that card to 500 lowers its free space from 800 to
        // 500; growing it leaves the 800.
        if (!free && card.freeBytes() > *size) {
            card.setFreeBytes(*size);
        }
    }
    if (free) {
        card.setFreeBytes(*free);
    }
    if (readOnly) {
        card.setReadOnly(*readOnly);
    }
    // The first `present` asks whether the field was sent, *present what it says, so {"present":
    // false} does remove the card. A card already in the wanted state is left alone. Coming last,
    // an insert finds the new size, free space and read-only flag in place.
    if (present && *present != card.present()) {
        *present ? card.insert() : card.remove();
    }
    return ApiReply::ok();
}

ApiReply postPower(Simulation& simulation, const ApiRequest& request) {
    const auto state = request.body.readString("state", 8, true);
    if (!state) {
        return bad(state.error());
    }
    const std::string& wanted = **state;
    if (wanted != "off" && wanted != "on" && wanted != "reboot") {
        return bad("state must be \"off\", \"on\" or \"reboot\"");
    }
    Machine& handheld = simulation.handheld();
    // A reboot is a power-off followed by the same start as "on".
    if (wanted == "off" || wanted == "reboot") {
        handheld.powerOff();
    }
    if (wanted == "off") {
        return ApiReply::ok();
    }
    if (handheld.poweredOn()) {
        return ApiReply::error(409, "the handheld is on already");
    }
    // When a reboot fails here, the power-off before it is not undone.
    if (!kit::bootHandheld(handheld)) {
        return ApiReply::error(409, "Codewick does not start: its image is missing or foreign");
    }
    return ApiReply::ok();
}

ApiReply postClearNotes(Simulation& simulation, const ApiRequest& /*request*/) {
    sim::hw::NotesApp* notes = simulation.handheld().notes();
    if (notes == nullptr) {
        return ApiReply::error(409, "the handheld has no notes application");
    }
    notes->clear();
    return ApiReply::ok();
}

ApiReply postPod(Simulation& simulation, const ApiRequest& request) {
    const auto fitted = request.body.readBool("fitted", true);
    if (!fitted) {
        return bad(fitted.error());
    }
    sim::hw::PodLines* pod = simulation.handheld().podLines();
    if (pod == nullptr) {
        return ApiReply::error(409, "the handheld has no pod lines");
    }
    if (**fitted) {
        // The request says only yes or no; the pod fitted is always the shielded kind.
        pod->fitPod(sim::hw::kShieldedPod);
    } else {
        pod->removePod();
    }
    return ApiReply::ok();
}

ApiReply postCradle(Simulation& simulation, const ApiRequest& request) {
    const auto connected = request.body.readBool("connected", true);
    if (!connected) {
        return bad(connected.error());
    }
    if (**connected) {
        // Called even if the link is in that state already; no comparison is made here.
        simulation.cradleLink().cradle();
    } else {
        simulation.cradleLink().uncradle();
    }
    return ApiReply::ok();
}

ApiReply postDesktop(Simulation& simulation, const ApiRequest& request) {
    const auto language = request.body.readString("language", kLongestLanguage, false);
    if (!language) {
        return bad(language.error());
    }
    std::u16string commandLine;
    // Without a language the loop does not run and the process starts with an empty command line.
    // Letters only means the code stays a single word there, and that widening each char to
    // char16_t is exact.
    for (const char c : language->value_or("")) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter) {
            return bad("\"language\" must be letters only, such as \"ENU\"");
        }
        commandLine += static_cast<char16_t>(c);
    }
    const auto start = simulation.pc().startProcess(kit::kDesktop.imagePath, commandLine);
    if (!start) {
        return ApiReply::error(
            409, "TalvikDesktop did not start (error " + std::to_string(start.error()) + ")");
    }
    return ApiReply::ok();
}

}  // namespace simulator::web
