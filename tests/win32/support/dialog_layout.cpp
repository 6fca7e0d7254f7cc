/*
 * Turns a dialog snapshot in JSON into a flat layout and lists where two such layouts, the
 * desktop's and the simulation's, disagree. The simulated side can come from a small probe
 * program, run inside a fresh simulation, that shows one template and then waits while its windows
 * are snapshotted; its template id reaches it through a file-level pointer, so only one probe can
 * run at a time. Layouts hold control positions relative to the client area. The comparison first
 * finds the base units by which each system scaled the template, then measures controls against
 * their scaled template places, so the two can agree although their pixels differ. Differences
 * that a table or rule here explains are filed as documented, the others as unexpected.
 */
#include "tests/win32/support/dialog_layout.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kit/kit_simulation.h"
#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/operator.h"
#include "tests/support/started_process.h"

namespace talvik::wine {

namespace {

using Json = nlohmann::json;

// Class names are compared in lower case, so "SysTabControl32" matches the "systabcontrol32" of
// the rule tables below. The lambda takes an unsigned char because std::tolower is undefined for
// negative values other than EOF.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::int64_t number(const Json& rect, const char* side) {
    return rect[side].get<std::int64_t>();
}

// Appends the window's direct controls in snapshot order, without descending into controls of
// their own. The order matters: compareLayouts pairs the entries with the template's items by
// index. The origin is the client area's top left corner in the same coordinates as the
// rectangles.
void addControls(const Json& window, std::int64_t originX, std::int64_t originY,
                 std::vector<ControlLayout>* out) {
    for (const Json& c : window["controls"]) {
        ControlLayout control;
        control.id = c["id"].get<std::int64_t>();
        control.className = lower(c["class"].get<std::string>());
        control.text = c["text"].get<std::string>();
        control.style = c["style"].get<std::uint32_t>();
        control.exStyle = c["exStyle"].get<std::uint32_t>();
        const Json& r = c["rect"];
        control.left = number(r, "left") - originX;
        control.top = number(r, "top") - originY;
        control.right = number(r, "right") - originX;
        control.bottom = number(r, "bottom") - originY;
        // A height of 0 stands for a control that reports no font; compareLayouts relies on that
        // value when it excuses controls that keep none.
        control.fontHeight = c["font"].is_object() ? c["font"]["height"].get<std::int64_t>() : 0;
        // The control's own visible style: whether it shows once its dialog does.
        control.visible = (control.style & 0x10000000u) != 0;
        out->push_back(control);
    }
}

// The program that shows one template in the simulation, then waits for ever (the test ends it
// with the simulation).
struct Probe {
    std::uint16_t id = 0;
};
// The probe's entry point receives nothing but the system, so the template id travels through this
// pointer. simulatedDialog sets it before starting the process and clears it before its local
// Probe goes out of scope.
Probe* g_probe = nullptr;

// Returning 1 for the initialisation message leaves the initial focus to the dialog manager, and 0
// for the rest leaves those messages to its default handling, so the dialog is shown as its
// template alone makes it.
std::intptr_t inertProc(void*, platform::Hwnd, std::uint32_t message, platform::WParam,
                        platform::LParam) {
    return message == platform::kWmInitDialog ? 1 : 0;
}

std::uint32_t probeMain(platform::System& system) {
    platform::Windows& windows = system.windows();
    const platform::DialogTemplate* dialog =
        system.resources().findDialog(platform::kOwnModule, g_probe->id);
    // Returning here ends the process, which simulatedDialog reports as a null JSON value instead
    // of a dialog.
    if (dialog == nullptr) {
        return 1;
    }
    platform::Hwnd parent;
    // A template with the child style cannot stand alone, so it gets a popup the size of the
    // screen as its parent. The popup is visible because a child does not show while its parent is
    // hidden. For other templates the parent stays an empty handle.
    if ((dialog->style & platform::kWsChild) != 0) {
        parent = windows.createWindowEx(
            0, u"Static", u"", platform::kWsPopup | platform::kWsVisible, 0, 0,
            windows.getSystemMetrics(platform::kSmCxScreen),
            windows.getSystemMetrics(platform::kSmCyScreen), {}, 0, platform::kOwnModule, nullptr);
    }
    windows.createDialogParam(platform::kOwnModule, g_probe->id, parent, &inertProc, nullptr, 0);
    // Nothing sets this event, so the wait keeps the process and its dialog alive for the
    // snapshot. Returning after the creation instead would make simulatedDialog see an ended
    // process and find no dialog.
    const platform::Handle never = system.kernel().createEvent(true, false, nullptr);
    system.kernel().waitForSingleObject(never, platform::kInfinite);
    return 0;
}

// Searches depth first, the window itself before its controls, so an outer dialog wins over one
// nested in it, and a child dialog is still found inside the probe's popup. The result points into
// the given JSON and is valid only as long as that is. A window that is not itself a dialog must
// have a "controls" entry, since reading a missing key of a const object is undefined.
const Json* findDialog(const Json& window) {
    const std::string cls = window.value("class", "");
    if (window.value("kind", "") == "dialog" || cls == "#32770") {
        return &window;
    }
    for (const Json& c : window["controls"]) {
        if (const Json* found = findDialog(c)) {
            return found;
        }
    }
    return nullptr;
}

std::string hex(std::uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// The documented differences of the desktop's dialog manager and controls from the handheld's,
// as style bits a desktop adds or takes away.
constexpr char kDialogClass[] = "<dialog>";
constexpr std::uint32_t kWsClipSiblings = 0x04000000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsVScroll = 0x00200000;
constexpr std::uint32_t kDs3dLook = 0x0004;
constexpr std::uint32_t kWsExNoParentNotify = 0x0004;
constexpr std::uint32_t kWsExWindowEdge = 0x0100;
constexpr std::uint32_t kWsExClientEdge = 0x0200;
constexpr std::uint32_t kWsExControlParent = 0x10000;

// One reason for style bits to differ. The bits are masks that excuse a difference in either
// direction, whichever system has the bit set. Class names must be written in lower case, as
// layoutOf stores them.
struct StyleRule {
    const char* className;  // kDialogClass, a control class, or "*" for every control
    std::uint32_t style;    // bits the desktop may add or take away
    std::uint32_t exStyle;
    const char* why;
};

// Order decides which line reports a bit: styleDifferences removes the bits a rule covers before
// it tries the next. A bit added here stops being reported as unexpected for that class, so masks
// should stay as narrow as the reason given.
constexpr StyleRule kDesktopStyles[] = {
    {kDialogClass, kWsClipSiblings | kDs3dLook, kWsExControlParent | kWsExWindowEdge,
     "the desktop's dialog manager gives dialogs the 3D look, clips a top-level dialog's siblings "
     "and makes it a control parent; a framed window gets the window edge"},
    {"*", 0, kWsExNoParentNotify,
     "the desktop's dialog manager makes its controls without parent notifications"},
    {"edit", kWsBorder, kWsExClientEdge, "in the 3D look an edit's border is a sunken edge"},
    {"combobox", kWsVScroll, 0, "a drop-down list's scroll bar is its list's, not the box's"},
    {"systabcontrol32", kWsClipSiblings, 0, "the desktop's tab control clips its siblings"},
    {"msctls_progress32", kWsBorder, 0, "the desktop's progress bar draws a frame of its own"},
};

struct Documented {
    const char* className;
    const char* why;
};

// Controls the desktop sizes otherwise than its template and the handheld do.
constexpr Documented kDesktopPlacements[] = {
    {"msctls_updown32", "the desktop's up-down control without a buddy takes a scroll bar's width"},
};

// A drop-down list's box is its closed field on both systems (the template's height is the
// field with its list); the field is a line of the dialog font with each system's edges, and
// the handheld's list items are padded for a finger. So only its height may differ, and only
// while neither box is taller than two lines of its dialog font: a box that kept its list's
// height (as the simulation's once did) is a fault.
bool comboFieldsDiffer(const ControlLayout& desktop, const ControlLayout& simulated,
                       std::int64_t desktopLine, std::int64_t simulatedLine) {
    constexpr std::uint32_t kCbsTypeMask = 0x3;
    constexpr std::uint32_t kCbsSimple = 0x1;
    return desktop.className == "combobox" && (desktop.style & kCbsTypeMask) != kCbsSimple &&
           desktop.bottom - desktop.top <= 2 * desktopLine &&
           simulated.bottom - simulated.top <= 2 * simulatedLine;
}

// Null means that the class has no excuse, which makes compareLayouts file a placement difference
// as unexpected.
const Documented* documentedPlacement(const std::string& className) {
    for (const Documented& d : kDesktopPlacements) {
        if (className == d.className) {
            return &d;
        }
    }
    return nullptr;
}

// Controls that keep no font on the desktop (they draw none): up-down controls and pictures.
bool keepsNoFontOnTheDesktop(const std::string& className, std::uint32_t style) {
    constexpr std::uint32_t kSsTypeMask = 0x1F;
    const std::uint32_t type = style & kSsTypeMask;
    return className == "msctls_updown32" ||
           (className == "static" && (type == 0x0E || type == 0x03));
}

// XOR leaves just the bits in which the two sides differ; each matching rule notes and clears the
// ones it explains, and whatever is left is unexpected. For an edit with extended style 0x200 on
// the desktop and style 0x800000 in the simulation, the edit rule covers both bits and nothing
// remains. The note callback takes the documented flag first, then the line.
template <class Note>
void styleDifferences(const std::string& className, std::uint32_t desktopStyle,
                      std::uint32_t simulatedStyle, std::uint32_t desktopEx,
                      std::uint32_t simulatedEx, const std::string& name, Note note) {
    std::uint32_t styles = desktopStyle ^ simulatedStyle;
    std::uint32_t exStyles = desktopEx ^ simulatedEx;
    for (const StyleRule& rule : kDesktopStyles) {
        // The "*" rule is for controls only; a dialog is matched by kDialogClass, not by its real
        // class name, which differs between the systems.
        const bool applies = className == rule.className ||
                             (std::string(rule.className) == "*" && className != kDialogClass);
        if (!applies) {
            continue;
        }
        const std::uint32_t style = styles & rule.style;
        const std::uint32_t exStyle = exStyles & rule.exStyle;
        if (style != 0 || exStyle != 0) {
            // The line names the class and not the single control, so the same difference on ten
            // edits becomes one line once the note callback drops repeats.
            note(true, (className == kDialogClass ? std::string("dialogs") : className) +
                           ": style " + hex(style) + ", extended style " + hex(exStyle) + " (" +
                           rule.why + ")");
        }
        styles &= ~rule.style;
        exStyles &= ~rule.exStyle;
    }
    if (styles != 0 || exStyles != 0) {
        // Prints the full styles of both sides, not the leftover bits, so bits already excused by
        // a rule can show up as differing in this line too.
        note(false, name + " style: desktop " + hex(desktopStyle) + " / " + hex(desktopEx) +
                        ", simulation " + hex(simulatedStyle) + " / " + hex(simulatedEx));
    }
}

struct BaseUnits {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Rounds to the nearest integer with halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7
// * 6 / 4 gives -11. The denominator must be positive.
std::int64_t mulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = value * numerator;
    return product >= 0 ? (product + denominator / 2) / denominator
                        : -((-product + denominator / 2) / denominator);
}

// The dialog font as each dialog manager asks for it: the desktop's takes the template's point
// size as a character height at the screen's resolution (a negative height: -21 for 8 points
// at 192 dots per inch, -11 at 96); the simulation realises it by its cell, the machine's
// vertical base unit (24 on the handheld, 13 on the PC; display_profile.h says why).
bool dialogFontsAskedAsEachSystemDoes(std::int64_t desktopHeight, std::int64_t simulatedHeight,
                                      const platform::DialogTemplate& dialog, std::int32_t dpi,
                                      std::int64_t simulatedUnitY) {
    // A template without a positive point size is taken as 8 points.
    const std::int64_t points = dialog.font.pointSize > 0 ? dialog.font.pointSize : 8;
    // Both sides must match their own rule. When no base units were found, simulatedUnitY is 0, so
    // a simulated font with a real height is then filed as unexpected.
    return desktopHeight == -mulDiv(points, dpi, 72) && simulatedHeight == simulatedUnitY;
}

// The base units that turn the template's size into the dialog's client size; 0 when none do.
BaseUnits baseUnits(const DialogLayout& layout, const platform::DialogTemplate& dialog) {
    // Inverts the dialog manager's scaling by trying units from 1 to 63 and keeping the smallest
    // that fits. With a template width of 200 and a client width of 350, 7 fits because 200 * 7 /
    // 4 is 350. From a width of 4 and a height of 8 template units upwards, each step changes the
    // result, so the match is unique; in smaller templates several units can fit and the smallest
    // wins.
    BaseUnits units;
    for (std::int64_t b = 1; b < 64 && units.x == 0; ++b) {
        units.x = mulDiv(dialog.cx, b, 4) == layout.clientWidth ? b : 0;
    }
    for (std::int64_t b = 1; b < 64 && units.y == 0; ++b) {
        units.y = mulDiv(dialog.cy, b, 8) == layout.clientHeight ? b : 0;
    }
    // Both axes must fit or both come back as 0, which lets compareLayouts test x alone.
    if (units.x == 0 || units.y == 0) {
        return {};
    }
    return units;
}

// Where a control stands against where its template puts it, in pixels of each edge.
struct Placement {
    std::int64_t left, top, right, bottom;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// A static showing a bitmap or an icon takes its picture's size on both systems: its size is
// the picture's, not the template's.
bool sizedToPicture(const platform::DialogItem& item) {
    // The low five bits hold the static's type as a number, not as separate flags, so they are
    // masked out and compared whole. With the centre-image bit the control keeps its template
    // size, and its far edges can be measured as usual.
    constexpr std::uint32_t kSsTypeMask = 0x1F;
    constexpr std::uint32_t kSsCenterImage = 0x200;
    const std::uint32_t type = item.style & kSsTypeMask;
    return item.text.isOrdinal && (type == 0x0E || type == 0x03) &&
           (item.style & kSsCenterImage) == 0;
}

// A control's offsets from where its template puts it; for a picture, its own size instead of
// its far edges.
Placement placement(const ControlLayout& control, const platform::DialogItem& item,
                    const BaseUnits& units) {
    // Zero offsets mean the control stands exactly where its template puts it in that system's
    // units. An item at x 10 belongs at 18 with a base unit of 7 (17.5 rounded up) and at 20 with
    // 8; controls at those places both give 0 and compare equal.
    const std::int64_t left = mulDiv(item.x, units.x, 4);
    const std::int64_t top = mulDiv(item.y, units.y, 8);
    if (sizedToPicture(item)) {
        return {control.left - left, control.top - top, control.right - control.left,
                control.bottom - control.top};
    }
    // Position and size are scaled separately and then added, which can differ by a pixel from
    // scaling their sum. With x 10, width 50 and a unit of 7, the right edge is 18 + 88 = 106,
    // while 60 * 7 / 4 would be 105.
    return {control.left - left, control.top - top,
            control.right - (left + mulDiv(item.cx, units.x, 4)),
            control.bottom - (top + mulDiv(item.cy, units.y, 8))};
}

std::string show(const Placement& p) {
    return "(" + std::to_string(p.left) + ", " + std::to_string(p.top) + ", " +
           std::to_string(p.right) + ", " + std::to_string(p.bottom) + ")";
}

}  // namespace

// Needs a dialog object with class, text, styles, rectangles and controls, as the snapshots give
// them. The dialog's left and top stay in the coordinates of its rectangle, while its controls are
// stored relative to the client area.
DialogLayout layoutOf(const Json& dialog) {
    DialogLayout layout;
    layout.className = lower(dialog["class"].get<std::string>());
    layout.caption = dialog["text"].get<std::string>();
    layout.style = dialog["style"].get<std::uint32_t>();
    layout.exStyle = dialog["exStyle"].get<std::uint32_t>();
    const Json& rect = dialog["rect"];
    const Json& client = dialog["client"];
    layout.left = number(rect, "left");
    layout.top = number(rect, "top");
    // This is the child style bit: a dialog without it is top-level, and only then does
    // compareLayouts compare its place.
    layout.topLevel = (layout.style & 0x40000000u) == 0;
    layout.clientWidth = number(client, "right") - number(client, "left");
    layout.clientHeight = number(client, "bottom") - number(client, "top");
    layout.fontHeight =
        dialog["font"].is_object() ? dialog["font"]["height"].get<std::int64_t>() : 0;
    // The frame is as wide on the left, the right and the bottom; the rest is on top.
    layout.width = number(rect, "right") - number(rect, "left");
    layout.height = number(rect, "bottom") - number(rect, "top");
    // The client origin is worked out from the bottom edge, because the caption makes the top
    // thicker by an unknown amount. For a window from (100, 50) to (500, 300) with a client area
    // of 394 x 225, the side is 3 and the origin is (103, 72), which leaves 22 pixels on top.
    const std::int64_t side = (layout.width - layout.clientWidth) / 2;
    layout.frame = side;
    const std::int64_t originX = number(rect, "left") + side;
    const std::int64_t originY = number(rect, "bottom") - side - layout.clientHeight;
    addControls(dialog, originX, originY, &layout.controls);
    return layout;
}

// Finds a dialog by its numeric id, passing over those that have a name instead. The reference
// points into the given table, which must outlive it. An unknown id gives an empty static
// template, so the caller needs no null check; a real dialog then fails the comparison because its
// client size fits no base units.
const platform::DialogTemplate& templateOf(const platform::ResourceTable& resources,
                                           std::uint16_t id) {
    for (const platform::DialogTemplate& dialog : resources.dialogs) {
        if (dialog.id.isOrdinal && dialog.id.ordinal == id) {
            return dialog;
        }
    }
    static const platform::DialogTemplate none;
    return none;
}

// Takes either an array of top-level windows, searched in order, or a single window object. The
// result is null when there is no dialog, and otherwise points into the argument, so the caller
// must keep that JSON alive.
const Json* firstDialog(const Json& windows) {
    if (windows.is_array()) {
        for (const Json& top : windows) {
            if (const Json* found = findDialog(top)) {
                return found;
            }
        }
        return nullptr;
    }
    return findDialog(windows);
}

// Gives a null JSON value when the process does not start, has already ended or shows no dialog;
// callers check is_object before using it.
Json simulatedDialog(const platform::ResourceTable& resources, std::uint16_t id, bool pc) {
    kit::KitSimulation sim;
    Probe probe{id};
    g_probe = &probe;
    // The name must be the one given to makeProgramImage below, as it ties the file on the machine
    // to this entry point and its resources.
    sim.programs().add({"layout-probe", &probeMain, false, false, &resources});
    sim::machines::Machine& machine = pc ? sim.pc() : sim.handheld();
    static_cast<sim::fs::MemoryFileSystem&>(machine.files())
        .writeFile(u"\\LayoutProbe.exe", sim::machines::makeProgramImage("layout-probe"));
    const auto process = talvik::testing::started(machine.startProcess(u"\\LayoutProbe.exe", u""));
    sim.runUntilIdle(sim::kernel::seconds(10));
    Json found = nullptr;
    if (process != nullptr && !process->ended()) {
        const Json snapshot = sim::ui::Operator(machine).snapshot(sim::ui::SnapshotImages::None);
        for (const Json& top : snapshot["windows"]) {
            if (const Json* dialog = findDialog(top)) {
                // Copies the dialog out, since the pointer refers to a snapshot that ends with
                // this block.
                found = *dialog;
                break;
            }
        }
    }
    // The probe never ends by itself, so it is killed first; only then is the pointer to the local
    // Probe cleared.
    sim.scheduler().killAll();
    g_probe = nullptr;
    return found;
}

// Most checks add a line and go on, so one run shows as many differences as possible. It stops
// early only where the later steps have nothing to work with: without base units, or when the
// control counts do not match. The dialog must be the template that both layouts were made from.
LayoutDifferences compareLayouts(const DialogLayout& desktop, const DialogLayout& simulated,
                                 const platform::DialogTemplate& dialog, std::int32_t dpi) {
    LayoutDifferences out;
    auto note = [&](bool documented, const std::string& line) {
        auto& list = documented ? out.documented : out.unexpected;
        // Repeated lines are dropped and the first one keeps its place, so differences that many
        // controls share are reported once.
        if (std::find(list.begin(), list.end(), line) == list.end()) {
            list.push_back(line);
        }
    };
    if (desktop.className != simulated.className) {
        note(true, "dialog class: desktop " + desktop.className + ", handheld " +
                       simulated.className + " (each system's own dialog class)");
    }
    if (desktop.caption != simulated.caption) {
        note(false, "dialog caption: desktop \"" + desktop.caption + "\", simulation \"" +
                        simulated.caption + "\"");
    }
    styleDifferences(kDialogClass, desktop.style, simulated.style, desktop.exStyle,
                     simulated.exStyle, "dialog", note);
    if (desktop.frame != simulated.frame) {
        note(true, "dialog frame: desktop " + std::to_string(desktop.frame) +
                       " pixels, simulation " + std::to_string(simulated.frame) +
                       " (each system's frame metrics)");
    }
    // A top-level dialog stands where its size puts it (a program centres it); it is compared
    // only where the two sizes agree.
    const bool sameSize = desktop.width == simulated.width && desktop.height == simulated.height;
    if (desktop.topLevel && sameSize &&
        (desktop.left != simulated.left || desktop.top != simulated.top)) {
        note(false, "dialog place: desktop (" + std::to_string(desktop.left) + ", " +
                        std::to_string(desktop.top) + "), simulation (" +
                        std::to_string(simulated.left) + ", " + std::to_string(simulated.top) +
                        ")");
    }
    const BaseUnits desktopUnits = baseUnits(desktop, dialog);
    const BaseUnits simulatedUnits = baseUnits(simulated, dialog);
    // A font height (the dialog's or a control's) that differs only as each system asks for
    // the dialog font is documented; any other is not.
    const auto fontHeights = [&](const std::string& name, std::int64_t desktopHeight,
                                 std::int64_t simulatedHeight) {
        // The documented line leaves out the control's name on purpose, so the dialog and its
        // controls share a single line. On the PC, 8 points at 96 dots per inch give -11 on the
        // desktop against a cell of 13 in the simulation, which counts as documented.
        const bool asked = dialogFontsAskedAsEachSystemDoes(desktopHeight, simulatedHeight, dialog,
                                                            dpi, simulatedUnits.y);
        if (asked) {
            note(true, "dialog font height: desktop " + std::to_string(desktopHeight) +
                           ", simulation " + std::to_string(simulatedHeight) +
                           ", the dialog's and its controls' (the desktop asks for the point "
                           "size as a character height, the simulation for the machine's base "
                           "unit as the cell)");
        } else {
            note(false, name + " font height: desktop " + std::to_string(desktopHeight) +
                            ", simulation " + std::to_string(simulatedHeight));
        }
    };
    if (desktop.fontHeight != simulated.fontHeight) {
        fontHeights("dialog", desktop.fontHeight, simulated.fontHeight);
    }
    // Without units the template places cannot be scaled to pixels, so the controls are not
    // compared at all.
    if (desktopUnits.x == 0 || simulatedUnits.x == 0) {
        note(false, "client size " + std::to_string(desktop.clientWidth) + " x " +
                        std::to_string(desktop.clientHeight) + " (desktop), " +
                        std::to_string(simulated.clientWidth) + " x " +
                        std::to_string(simulated.clientHeight) +
                        " (simulation) is not the template's in any base units");
        return out;
    }
    if (desktopUnits.x != simulatedUnits.x || desktopUnits.y != simulatedUnits.y) {
        note(true, "dialog base units: desktop " + std::to_string(desktopUnits.x) + " x " +
                       std::to_string(desktopUnits.y) + ", simulation " +
                       std::to_string(simulatedUnits.x) + " x " + std::to_string(simulatedUnits.y) +
                       " (the desktop measures its dialog font realised at the character "
                       "height, Wine's faces giving a smaller cell; the simulation takes the "
                       "machine's own figures and realises the font to fill them)");
    }
    // The loop below indexes both control lists by the template's items, so unequal counts would
    // pair the wrong controls or read past the end of a list.
    if (desktop.controls.size() != dialog.items.size() ||
        simulated.controls.size() != dialog.items.size()) {
        note(false, "controls: template " + std::to_string(dialog.items.size()) + ", desktop " +
                        std::to_string(desktop.controls.size()) + ", simulation " +
                        std::to_string(simulated.controls.size()));
        return out;
    }
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const platform::DialogItem& item = dialog.items[i];
        const ControlLayout& d = desktop.controls[i];
        const ControlLayout& s = simulated.controls[i];
        const std::string name = "control " + std::to_string(item.id) + " (" + d.className + ")";
        // With different controls in the same position, the remaining comparisons would only
        // produce misleading lines, so the pair is reported once and skipped.
        if (d.id != s.id || d.className != s.className) {
            note(false, name + ": the simulation has " + std::to_string(s.id) + " (" + s.className +
                            ") in its place");
            continue;
        }
        // Visibility comes from a style bit that no rule excuses, so such a difference is reported
        // twice: here in words, and again among the styles below.
        if (d.visible != s.visible) {
            note(false, name + std::string(" is ") + (d.visible ? "visible" : "hidden") +
                            " on the desktop, " + (s.visible ? "visible" : "hidden") +
                            " in the simulation");
        }
        if (d.text != s.text) {
            note(false, name + " text: desktop \"" + d.text + "\", simulation \"" + s.text + "\"");
        }
        styleDifferences(d.className, d.style, s.style, d.exStyle, s.exStyle, name, note);
        const Placement desktopPlace = placement(d, item, desktopUnits);
        const Placement simulatedPlace = placement(s, item, simulatedUnits);
        if (desktopPlace != simulatedPlace) {
            // Only the bottom edge may differ for a combo box to count as a closed field; if its
            // left, top or right offset differs as well, it goes through the ordinary placement
            // report.
            const bool fields = desktopPlace.left == simulatedPlace.left &&
                                desktopPlace.top == simulatedPlace.top &&
                                desktopPlace.right == simulatedPlace.right &&
                                comboFieldsDiffer(d, s, desktopUnits.y, simulatedUnits.y);
            const Documented* why = documentedPlacement(d.className);
            if (fields) {
                note(true, name + " field height: desktop " + std::to_string(d.bottom - d.top) +
                               ", simulation " + std::to_string(s.bottom - s.top) +
                               " (each system's closed box: a line of its dialog font, its "
                               "edges, the handheld's padding for a finger)");
            } else {
                // An entry in the placement table excuses the whole placement, position as well as
                // size, whatever the amount.
                note(why != nullptr,
                     name + " placement beyond its template: desktop " + show(desktopPlace) +
                         ", simulation " + show(simulatedPlace) +
                         (why != nullptr ? std::string(" (") + why->why + ")" : std::string()));
            }
        }
        if (d.fontHeight != s.fontHeight) {
            // Excused only when the desktop is the side without a font; a missing font in the
            // simulation goes to the general font check.
            if (d.fontHeight == 0 && keepsNoFontOnTheDesktop(d.className, d.style)) {
                note(true, name + " font height: desktop 0, simulation " +
                               std::to_string(s.fontHeight) +
                               " (the desktop's control keeps no font)");
            } else {
                fontHeights(name, d.fontHeight, s.fontHeight);
            }
        }
    }
    return out;
}

}  // namespace talvik::wine
