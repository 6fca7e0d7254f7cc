#include "tests/win32/support/message_box_layout.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "host/text/utf.h"
#include "kit/kit_simulation.h"
#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/ui/display_profile.h"
#include "sim/ui/driver/operator.h"
#include "tests/support/started_process.h"

namespace talvik::wine {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kTextId = 0xFFFF;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kButtonTypeMask = 0x0F;
constexpr std::uint32_t kBsDefPushButton = 0x01;
constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kSsIcon = 0x03;

std::int64_t side(const Json& rect, const char* name) {
    return rect[name].get<std::int64_t>();
}

bool visible(const Json& window) {
    return (window["style"].get<std::uint32_t>() & kWsVisible) != 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The box the probe shows, and the probe's program.
struct BoxProbe {
    std::u16string text;
    std::u16string caption;
    std::uint32_t type = 0;
};
BoxProbe* g_box = nullptr;

std::uint32_t boxProbeMain(platform::System& system) {
    system.windows().messageBox(platform::kNullHwnd, g_box->text.c_str(), g_box->caption.c_str(),
                                g_box->type);
    return 0;
}

// The message font of each system's box on the handheld machine, as the heights it is asked
// for: the desktop's is its own metrics' 11 pixels at 96 dots per inch, in proportion at the
// machine's resolution (a character height); the handheld's box asks for its 8-point Tahoma by
// the cell, the machine's vertical base unit, as its dialogs do.
constexpr std::int64_t kDesktopMessageFont = -11 * sim::ui::handheldDisplayProfile().dpi / 96;
constexpr std::int64_t kHandheldMessageFont = sim::ui::handheldDisplayProfile().baseUnitY;

struct WorkArea {
    std::int64_t left, top, right, bottom;
};

std::string buttonList(const std::vector<MessageBoxButton>& buttons) {
    std::string s;
    for (const MessageBoxButton& b : buttons) {
        s += (s.empty() ? "" : ", ") + std::to_string(b.id) + " \"" + b.text + "\"" +
             (b.isDefault ? " default" : "");
    }
    return s;
}

}  // namespace

MessageBoxLayout messageBoxLayoutOf(const Json& box) {
    MessageBoxLayout layout;
    layout.caption = box["text"].get<std::string>();
    const Json& rect = box["rect"];
    layout.left = side(rect, "left");
    layout.top = side(rect, "top");
    layout.width = side(rect, "right") - layout.left;
    layout.height = side(rect, "bottom") - layout.top;
    for (const Json& c : box["controls"]) {
        if (!visible(c)) {
            continue;
        }
        const std::string cls = lower(c["class"].get<std::string>());
        const std::uint32_t style = c["style"].get<std::uint32_t>();
        if (c["id"] == kTextId) {
            layout.text = c["text"].get<std::string>();
            if (c["font"].is_object()) {
                layout.fontHeight = c["font"]["height"].get<std::int64_t>();
                const std::int64_t cell = std::abs(layout.fontHeight);
                const std::int64_t height = side(c["rect"], "bottom") - side(c["rect"], "top");
                layout.textLines = cell > 0 ? height / cell : 0;
            }
        } else if (cls == "button") {
            layout.buttons.push_back({c["id"].get<std::int64_t>(), c["text"].get<std::string>(),
                                      (style & kButtonTypeMask) == kBsDefPushButton});
        } else if (cls == "static" && (style & kStaticTypeMask) == kSsIcon) {
            // The desktop's box keeps its icon control, empty, when the type names no icon.
            layout.icon = layout.icon || c["state"].value("imageHandle", std::int64_t{0}) != 0;
        }
    }
    return layout;
}

const Json* windowOfHandle(const Json& windows, std::uint32_t handle) {
    for (const Json& top : windows) {
        if (top.value("handle", std::uint32_t{0}) == handle) {
            return &top;
        }
    }
    return nullptr;
}

Json simulatedMessageBox(const std::string& text, const std::string& caption, std::uint32_t type) {
    kit::KitSimulation sim;
    BoxProbe probe{host::text::utf16(text), host::text::utf16(caption), type};
    g_box = &probe;
    sim.programs().add({"message-box-probe", &boxProbeMain, false, false, nullptr});
    sim::machines::Machine& machine = sim.handheld();
    static_cast<sim::fs::MemoryFileSystem&>(machine.files())
        .writeFile(u"\\MessageBoxProbe.exe", sim::machines::makeProgramImage("message-box-probe"));
    const auto process =
        talvik::testing::started(machine.startProcess(u"\\MessageBoxProbe.exe", u""));
    sim::ui::Operator op(machine);
    sim.runUntil([&] { return op.openMessageBox() != nullptr; }, sim::kernel::seconds(10));
    Json found = nullptr;
    if (process != nullptr && op.openMessageBox() != nullptr) {
        const Json snapshot = op.snapshot(sim::ui::SnapshotImages::None);
        if (const Json* box =
                windowOfHandle(snapshot["windows"], op.openMessageBox()->window.value)) {
            found = *box;
        }
    }
    sim.scheduler().killAll();
    g_box = nullptr;
    return found;
}

LayoutDifferences compareMessageBoxes(const MessageBoxLayout& desktop,
                                      const MessageBoxLayout& simulated) {
    LayoutDifferences out;
    auto note = [&](bool documented, const std::string& line) {
        (documented ? out.documented : out.unexpected).push_back(line);
    };
    if (desktop.caption != simulated.caption) {
        note(false, "caption: desktop \"" + desktop.caption + "\", simulation \"" +
                        simulated.caption + "\"");
    }
    if (desktop.text != simulated.text) {
        note(false,
             "text: desktop \"" + desktop.text + "\", simulation \"" + simulated.text + "\"");
    }
    // The desktop's buttons carry access keys ("&Yes"); the handheld's have none.
    std::vector<MessageBoxButton> desktopButtons = desktop.buttons;
    bool accessKeys = false;
    for (MessageBoxButton& b : desktopButtons) {
        const std::string withKey = b.text;
        std::erase(b.text, '&');
        accessKeys = accessKeys || b.text != withKey;
    }
    if (desktopButtons != simulated.buttons) {
        note(false, "buttons: desktop " + buttonList(desktop.buttons) + "; simulation " +
                        buttonList(simulated.buttons));
    } else if (accessKeys) {
        note(true, "buttons: desktop " + buttonList(desktop.buttons) +
                       " (the desktop's box gives its buttons access keys)");
    }
    if (desktop.icon != simulated.icon) {
        note(false, std::string("icon: desktop ") + (desktop.icon ? "one" : "none") +
                        ", simulation " + (simulated.icon ? "one" : "none"));
    }
    if (desktop.fontHeight != simulated.fontHeight) {
        const bool known = desktop.fontHeight == kDesktopMessageFont &&
                           simulated.fontHeight == kHandheldMessageFont;
        note(known, "text font height: desktop " + std::to_string(desktop.fontHeight) +
                        ", simulation " + std::to_string(simulated.fontHeight) +
                        (known ? " (the desktop's message font is its own metrics' character "
                                 "height, the handheld's box asks for its font by the cell)"
                               : ""));
    }
    // Each system sizes its box its own way: the desktop's wraps the text at a width of its
    // own template's and makes its buttons twice their text's extent, however narrow the
    // screen; the handheld's stays on its screen. Both centre it across the screen.
    if (desktop.width != simulated.width || desktop.height != simulated.height ||
        desktop.textLines != simulated.textLines) {
        note(true, "size: desktop " + std::to_string(desktop.width) + " x " +
                       std::to_string(desktop.height) + " in " + std::to_string(desktop.textLines) +
                       " lines, simulation " + std::to_string(simulated.width) + " x " +
                       std::to_string(simulated.height) + " in " +
                       std::to_string(simulated.textLines) +
                       " lines (each system's own box layout)");
    }
    // Each box is centred in its work area: the whole screen on the desktop (the Wine machine
    // has no task bar), the screen below the task bar on the handheld. A desktop box wider than
    // the screen is centred off it; the simulation's must stay on it.
    const sim::ui::DisplayProfile handheld = sim::ui::handheldDisplayProfile();
    const WorkArea desktopArea{0, 0, handheld.width, handheld.height};
    const WorkArea handheldArea{0, handheld.taskBarHeight, handheld.width, handheld.height};
    if (simulated.left < handheldArea.left || simulated.top < handheldArea.top ||
        simulated.left + simulated.width > handheldArea.right ||
        simulated.top + simulated.height > handheldArea.bottom) {
        note(false, "the simulation's box at (" + std::to_string(simulated.left) + ", " +
                        std::to_string(simulated.top) + ") " + std::to_string(simulated.width) +
                        " x " + std::to_string(simulated.height) + " is not on the screen");
    }
    for (const auto& [box, area, name] : {std::tuple{&desktop, desktopArea, "desktop"},
                                          std::tuple{&simulated, handheldArea, "simulation"}}) {
        const std::int64_t left = area.left + (area.right - area.left - box->width) / 2;
        const std::int64_t top = area.top + (area.bottom - area.top - box->height) / 2;
        if (box->width <= area.right - area.left && (box->left != left || box->top != top)) {
            note(false, std::string(name) + " box at (" + std::to_string(box->left) + ", " +
                            std::to_string(box->top) + "), centred at (" + std::to_string(left) +
                            ", " + std::to_string(top) + ")");
        }
    }
    return out;
}

}  // namespace talvik::wine
