/*
 * Carries out the steps a person would take at the machine and says in words why one could not be
 * done. Steps on a control go from its id to a usable window handle, then to the action, whose
 * result becomes a message. Plain queries use the same lookup but answer with a neutral value when
 * the control is missing. No control is remembered between calls, so an id is looked up afresh
 * each time.
 */
#include "sim/ui/driver/operator.h"

#include <array>
#include <nlohmann/json.hpp>

#include "host/text/utf.h"
#include "platform/results.h"
#include "sim/hw/keys/us_key_layout.h"
#include "sim/machines/machine.h"
#include "sim/ui/driver/control_finder.h"
#include "sim/ui/driver/screen_image.h"

namespace sim::ui {

namespace {

struct ButtonName {
    std::string_view name;
    int id;
    std::string_view label;  // as the box shows it
};

// Names must be lower case here, because the button asked for is lowered before it is compared.
constexpr std::array<ButtonName, 4> kButtons = {{
    {"ok", platform::kIdOk, "OK"},
    {"cancel", platform::kIdCancel, "Cancel"},
    {"yes", platform::kIdYes, "Yes"},
    {"no", platform::kIdNo, "No"},
}};

// Only A to Z change, so the outcome does not depend on the locale and other bytes, such as those
// of UTF-8 sequences, pass through untouched.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string controlName(std::uint32_t id) {
    return "control " + std::to_string(id);
}

// A drop-down list shows its chosen item; every other control its window text.
std::u16string shownText(const WindowState& s) {
    // The selection is checked against the item count before it is used as an index; with nothing
    // chosen (a negative selection) the window text is shown instead.
    if (s.kind == "combobox" && s.control.selection >= 0 &&
        static_cast<std::size_t>(s.control.selection) < s.control.items.size()) {
        return s.control.items[static_cast<std::size_t>(s.control.selection)];
    }
    return s.text;
}

std::string quote(std::u16string_view text) {
    return "\"" + host::text::utf8(text) + "\"";
}

}  // namespace

Operator::Operator(machines::Machine& machine)
    : machine_(machine), inspector_(machine.windows()), actions_(machine.windows()) {}

// The gate for steps that act on a control by id. The checks run from missing to hidden to
// disabled, so a control that is both hidden and disabled is reported as hidden.
host::Result<platform::Hwnd> Operator::usable(std::uint32_t id) const {
    const auto s = existing(id);
    if (!s) {
        return s.failure();
    }
    if (!s->onScreen) {
        return host::fail(controlName(id) + " is hidden");
    }
    if (!s->enabled) {
        return host::fail(controlName(id) + " is disabled");
    }
    return s->handle;
}

// `what` completes the sentence "control 5 is not ..." and is used only when the action does not
// apply to that kind of control. The other cases repeat the checks of usable, since the action
// gives its own verdict on the window.
OperatorResult Operator::report(ActionResult result, std::uint32_t id,
                                std::string_view what) const {
    switch (result) {
        case ActionResult::Done:
            return {};
        case ActionResult::NoSuchWindow:
            return host::fail(controlName(id) + " not found");
        case ActionResult::NotOnScreen:
            return host::fail(controlName(id) + " is hidden");
        case ActionResult::Disabled:
            return host::fail(controlName(id) + " is disabled");
        case ActionResult::NotApplicable:
            return host::fail(controlName(id) + " is not " + std::string(what));
        default:
            return host::fail(controlName(id) + ": " + describe(result));
    }
}

OperatorResult Operator::click(std::uint32_t id) {
    const auto h = usable(id);
    return h ? report(actions_.click(*h), id, "a control") : h.failure();
}

OperatorResult Operator::tapAt(std::int32_t x, std::int32_t y) {
    const Display& display = machine_.windows().display();
    // The bounds are those of the current orientation: on a 480 x 640 screen the last point is
    // (479, 639), and after a quarter turn it is (639, 479).
    if (x < 0 || y < 0 || x >= display.width() || y >= display.height()) {
        return host::fail("(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the screen");
    }
    switch (actions_.tapAt(x, y)) {
        case ActionResult::Done:
        case ActionResult::NotApplicable:
        case ActionResult::NotOnScreen:
            return {};  // a tap on nothing that takes it does nothing, as on the device
        case ActionResult::Disabled:
            return host::fail("(" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is on a window a message box holds");
        default:
            return {};
    }
}

// Both refusals come before the menu is touched, so a failed call leaves it as it was.
OperatorResult Operator::openStartMenu() {
    ShellState& shell = machine_.windows().shell();
    if (!shell.startMenu().available()) {
        return host::fail("the " + machine_.name() + " has no start menu");
    }
    if (!shell.taskBarVisible()) {
        return host::fail("the task bar is hidden by a full-screen window");
    }
    // Closing first means a menu that was already open is opened anew rather than left in its
    // present state.
    shell.startMenu().close();
    shell.startMenu().open();
    return {};
}

std::vector<std::u16string> Operator::startMenuNames() {
    StartMenu& menu = machine_.windows().shell().startMenu();
    // Reading the names needs the menu open, so its earlier state is noted and a menu opened just
    // for this is closed again. If it cannot open, the list is empty.
    const bool wasOpen = menu.isOpen();
    std::vector<std::u16string> names;
    if (menu.open()) {
        for (const StartMenuEntry& entry : menu.entries()) {
            names.push_back(entry.name);
        }
    }
    if (!wasOpen) {
        menu.close();
    }
    return names;
}

OperatorResult Operator::startFromMenu(std::u16string_view name) {
    if (const OperatorResult opened = openStartMenu(); !opened) {
        return opened;
    }
    StartMenu& menu = machine_.windows().shell().startMenu();
    // The menu must be open by now, as openStartMenu has seen to. An unknown name closes it again,
    // so a failed step does not leave it covering the screen.
    const auto row = menu.find(name);
    if (!row) {
        menu.close();
        return host::fail("the start menu has no " + quote(name));
    }
    // The platform error of the start goes into the message as a number.
    const std::uint32_t error = menu.start(*row);
    if (error != platform::kErrorSuccess) {
        return host::fail(quote(name) + " does not start (error " + std::to_string(error) + ")");
    }
    return {};
}

OperatorResult Operator::choose(std::uint32_t id, int index) {
    const auto usableList = usable(id);
    if (!usableList) {
        return usableList.failure();
    }
    const platform::Hwnd h = *usableList;
    const ActionResult done = actions_.chooseItem(h, index);
    // Handled here rather than in report, because the message also gives the number of items the
    // list has, read from the same handle. For index 5 in a list of three it says "has no item 5
    // (it has 3)".
    if (done == ActionResult::OutOfRange) {
        return host::fail(controlName(id) + " has no item " + std::to_string(index) + " (it has " +
                          std::to_string(inspector_.items(h).size()) + ")");
    }
    return report(done, id, "a drop-down list");
}

OperatorResult Operator::arrow(std::uint32_t id, Arrow which) {
    const auto h = usable(id);
    return h ? report(actions_.pressArrow(*h, which == Arrow::Up), id, "an up-down control")
             : h.failure();
}

OperatorResult Operator::arrow(std::uint32_t id, std::string_view direction) {
    // The direction is matched without regard to case, but the message quotes it as it was given.
    const std::string d = lower(direction);
    if (d == "up") {
        return arrow(id, Arrow::Up);
    }
    if (d == "down") {
        return arrow(id, Arrow::Down);
    }
    return host::fail("no arrow \"" + std::string(direction) + "\" (up or down)");
}

OperatorResult Operator::tab(std::uint32_t id, int index) {
    const auto usableTabs = usable(id);
    if (!usableTabs) {
        return usableTabs.failure();
    }
    const platform::Hwnd h = *usableTabs;
    const ActionResult done = actions_.chooseTab(h, index);
    // As in choose, the range failure is worded here so that it can tell how many tabs there are.
    if (done == ActionResult::OutOfRange) {
        return host::fail(controlName(id) + " has no tab " + std::to_string(index) + " (it has " +
                          std::to_string(inspector_.items(h).size()) + ")");
    }
    return report(done, id, "a tab control");
}

OperatorResult Operator::answer(int button) {
    // A button outside the table is named by its number in the messages; the table affects only
    // the wording, and the id itself is passed on unchanged.
    std::string label = std::to_string(button);
    for (const ButtonName& b : kButtons) {
        if (b.id == button) {
            label = b.label;
        }
    }
    switch (actions_.answerMessageBox(button)) {
        case ActionResult::Done:
            return {};
        case ActionResult::NoMessageBox:
            return host::fail("no message box is open");
        case ActionResult::NotApplicable:
            return host::fail("the message box has no " + label + " button");
        case ActionResult::Disabled:
            return host::fail("the message box's " + label + " button is disabled");
        default:
            return host::fail("the message box's " + label + " button is hidden");
    }
}

// Turns a name into its id and hands over to the numeric overload. Only the four names of the
// table are accepted, so other buttons must be answered by id.
OperatorResult Operator::answer(std::string_view button) {
    const std::string name = lower(button);
    for (const ButtonName& b : kButtons) {
        if (b.name == name) {
            return answer(b.id);
        }
    }
    return host::fail("no button \"" + std::string(button) + "\" (ok, cancel, yes or no)");
}

OperatorResult Operator::done() {
    if (actions_.pressTitleButton() != ActionResult::Done) {
        return host::fail("the window in front has no Done or X button");
    }
    return {};
}

// Adds one key transition, stamped with the machine's own clock, to its keyboard input. No control
// is named, so a test must put the focus where it wants the keys before calling type or pressKey.
void Operator::key(std::uint8_t virtualKey, bool up) {
    machine_.keyboardInput().inject({.time = machine_.scheduler().now(),
                                     .virtualKey = virtualKey,
                                     .scanCode = 0,
                                     .flags = up ? platform::kKeyEventKeyUp : 0u,
                                     .extraInfo = 0});
}

OperatorResult Operator::type(std::string_view text) {
    for (char c : text) {
        // The text is taken byte by byte. The cast keeps a byte above 127 from becoming negative
        // where char is signed.
        const hw::KeyStroke stroke = hw::usLayoutKeyFor(static_cast<std::uint8_t>(c));
        // Shift must go down before the key and come up after it, so a shifted character makes
        // four transitions. Releasing it each time keeps it from affecting the next character.
        if (stroke.shift) {
            key(platform::kVkShift, false);
        }
        key(stroke.virtualKey, false);
        key(stroke.virtualKey, true);
        if (stroke.shift) {
            key(platform::kVkShift, true);
        }
    }
    return {};
}

// A press is a down and an up; without the second the key would stay held.
OperatorResult Operator::pressKey(std::uint8_t virtualKey) {
    key(virtualKey, false);
    key(virtualKey, true);
    return {};
}

OperatorResult Operator::rotate(std::uint32_t orientation) {
    if (actions_.rotate(orientation) != ActionResult::Done) {
        return host::fail("the screen cannot turn to orientation " + std::to_string(orientation));
    }
    return {};
}

OperatorResult Operator::expectText(std::uint32_t id, std::u16string_view text) const {
    // Uses existing rather than usable, so the text of a hidden or disabled control can be checked
    // too.
    const auto s = existing(id);
    if (!s) {
        return s.failure();
    }
    const std::u16string shown = shownText(*s);
    if (shown != text) {
        return host::fail(controlName(id) + " shows " + quote(shown) + ", not " + quote(text));
    }
    return {};
}

OperatorResult Operator::expectText(std::uint32_t id, std::string_view utf8) const {
    const auto text = host::text::exactUtf16(utf8);
    if (!text) {
        return host::fail("the expected text is not UTF-8");
    }
    // The explicit view selects the UTF-16 overload; the converted string outlives the call it is
    // passed to.
    return expectText(id, std::u16string_view(*text));
}

OperatorResult Operator::expectChecked(std::uint32_t id, bool checked) const {
    const auto s = existing(id);
    if (!s) {
        return s.failure();
    }
    // A negative check state marks a control that has none, which is a failure whichever state was
    // expected.
    if (s->control.check < 0) {
        return host::fail(controlName(id) + " is not a check box or radio button");
    }
    // Any state other than 0 counts as checked, so a state of 2 passes when true is expected and
    // fails when false is.
    if ((s->control.check != 0) != checked) {
        return host::fail(controlName(id) + (checked ? " is not checked" : " is checked"));
    }
    return {};
}

OperatorResult Operator::saveScreen(const std::string& path) const {
    // The length test must come first, since size() - 4 would wrap round for a shorter path. The
    // ending is compared in lower case, so "a.PNG" is a picture too; any other path gets a
    // snapshot with its images embedded.
    const bool picture = path.size() >= 4 && lower(path.substr(path.size() - 4)) == ".png";
    return picture ? ScreenImage(machine_.windows()).writePng(path)
                   : ScreenSnapshot(machine_.windows()).write(path, SnapshotImages::Embedded);
}

SnapshotJson Operator::snapshot(SnapshotImages images) const {
    return ScreenSnapshot(machine_.windows()).take(images);
}

// The lookup behind every query by id. It returns a state taken at this moment, so a caller that
// wants to see a later change must ask again.
std::optional<WindowState> Operator::control(std::uint32_t id) const {
    const Window* w = ControlFinder(machine_.windows()).find(id);
    if (w == nullptr) {
        return std::nullopt;
    }
    return inspector_.state(w->handle);
}

host::Result<WindowState> Operator::existing(std::uint32_t id) const {
    auto s = control(id);
    if (!s) {
        return host::fail(controlName(id) + " not found");
    }
    // Moves the state out of the local optional, which spares a copy of its text and items.
    return std::move(*s);
}

// A missing control gives an empty string, the same as one with no text; expectText tells the two
// apart.
std::u16string Operator::text(std::uint32_t id) const {
    const auto s = control(id);
    return s ? shownText(*s) : std::u16string();
}

// -1 stands both for a missing control and for one without a check state.
int Operator::check(std::uint32_t id) const {
    const auto s = control(id);
    return s ? s->control.check : -1;
}

int Operator::selection(std::uint32_t id) const {
    const auto s = control(id);
    return s ? s->control.selection : -1;
}

std::vector<std::u16string> Operator::items(std::uint32_t id) const {
    const auto s = control(id);
    return s ? s->control.items : std::vector<std::u16string>();
}

// False for a missing control as well as a hidden one, so it can be asked about a control that may
// not exist yet.
bool Operator::visible(std::uint32_t id) const {
    const auto s = control(id);
    return s && s->onScreen;
}

bool Operator::enabled(std::uint32_t id) const {
    const auto s = control(id);
    return s && s->enabled;
}

// A missing control gives an empty rectangle at the origin.
platform::Rect Operator::rect(std::uint32_t id) const {
    const auto s = control(id);
    return s ? s->rect : platform::Rect{};
}

// Empty when the control is missing and also when its state carries no font.
std::optional<FontInfo> Operator::font(std::uint32_t id) const {
    const auto s = control(id);
    return s ? s->font : std::nullopt;
}

// From here on windows are reached by handle or by class and title, straight through the
// inspector, without the search by control id.
std::optional<WindowState> Operator::window(platform::Hwnd handle) const {
    return inspector_.state(handle);
}

platform::Hwnd Operator::foreground() const {
    return inspector_.foreground();
}

platform::Hwnd Operator::findWindow(const char16_t* className, const char16_t* title) const {
    return inspector_.find(className, title);
}

std::vector<platform::Hwnd> Operator::windows() const {
    return inspector_.topLevelWindows();
}

const MessageBoxRecord* Operator::openMessageBox() const {
    return inspector_.openMessageBox();
}

}  // namespace sim::ui
