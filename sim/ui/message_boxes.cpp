/*
 * Turns a message box request into a dialog template, runs it modally on the calling thread and
 * hands back the id of the button pressed. run first adds a record to the ring, then sizes the box
 * from the measured text and waits in runModal, while procedure notes the window and the answer in
 * the record and ends the dialog. Both refer to the record by its number, since boxes added during
 * the wait may push it out. open finds an unanswered box by matching the recorded windows against
 * the z-order.
 */
#include "sim/ui/message_boxes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "sim/ui/controls/static_control.h"
#include "sim/ui/controls/style_bits.h"
#include "sim/ui/gdi/text_layout.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

// Only the first `count` entries of ids and texts are used. The item array in run has room for two
// buttons, so a third needs both widened.
struct ButtonSet {
    std::uint32_t type;
    int count;
    int ids[2];
    const char16_t* texts[2];
};

// The order within a set is the order on screen, left to right, and decides which button
// kMbDefButton2 means.
constexpr ButtonSet kButtonSets[] = {
    {platform::kMbOk, 1, {platform::kIdOk, 0}, {u"OK", nullptr}},
    {platform::kMbOkCancel, 2, {platform::kIdOk, platform::kIdCancel}, {u"OK", u"Cancel"}},
    {platform::kMbYesNo, 2, {platform::kIdYes, platform::kIdNo}, {u"Yes", u"No"}},
};

// Compares only the button bits, so icon and other flags in the type do not matter. Returns null
// for a set the table lacks; run refuses such a type before any box exists.
const ButtonSet* buttonSet(std::uint32_t type) {
    for (const ButtonSet& set : kButtonSets) {
        if (set.type == (type & platform::kMbTypeMask)) {
            return &set;
        }
    }
    return nullptr;
}

// Sizes in dialog units of the box's 8-point font: the margins, the buttons and the gap
// between them.
constexpr std::int16_t kMargin = 7;
constexpr std::int16_t kButtonWidth = 50;
constexpr std::int16_t kButtonHeight = 14;
constexpr std::int16_t kButtonGap = 4;
// The message box icon's control, as the platform numbers it.
constexpr std::uint32_t kIconId = 20;

// Pixels to dialog units, rounded up so that what was measured fits.
std::int16_t unitsX(std::int32_t pixels, std::int32_t baseX) {
    // A horizontal unit is a quarter of the base width. With a base of 6, 100 pixels give (400 +
    // 5) / 6 = 67 units, where plain division would give 66 and cut the text.
    return static_cast<std::int16_t>((pixels * 4 + baseX - 1) / baseX);
}
std::int16_t unitsY(std::int32_t pixels, std::int32_t baseY) {
    // A vertical unit is an eighth of the base height. With a base of 13, 30 pixels give (240 +
    // 12) / 13 = 19 units.
    return static_cast<std::int16_t>((pixels * 8 + baseY - 1) / baseY);
}

}  // namespace

int MessageBoxes::run(kernel::SimThread& self, platform::Hwnd owner, const char16_t* text,
                      const char16_t* caption, std::uint32_t type) {
    // Checked before the record is added, so a refused type leaves no trace in the ring.
    const ButtonSet* set = buttonSet(type);
    if (set == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return 0;
    }
    const std::u16string body = text != nullptr ? text : u"";
    const std::u16string title = caption != nullptr ? caption : u"";
    kernel::KernelProcess* process = self.process();
    // Recorded before the box is shown, so even one that fails to open is listed, as unanswered. A
    // thread without a process goes down as "driver" with process id 0.
    records_.add({station_.scheduler().now(),
                        process != nullptr ? process->id() : 0,
                        process != nullptr ? process->name() : std::string("driver"),
                        self.id(),
                        owner,
                        {},
                        body,
                        title,
                        type,
                        false,
                        0});
    // Numbers start at 0 and total includes the record just added. This must stay right after the
    // add, before another box can be recorded.
    const std::uint64_t number = records_.total() - 1;

    // The text as the box's font breaks it, no wider than the screen leaves (the PC's boxes
    // stay within five eighths of it), beside the icon the type asks for.
    const Display& display = station_.display();
    const std::int32_t bx = display.baseUnitX(8);
    const std::int32_t by = display.baseUnitY(8);
    platform::LogFont font;
    font.lfHeight = by;
    font.lfWeight = platform::kFwNormal;
    std::copy_n(u"Tahoma", 6, font.lfFaceName);
    const gdi::RealFontPtr real = station_.fontMapper().realise(font);
    const bool icon = (type & platform::kMbIconMask) != 0;
    const std::int32_t iconSide = icon ? display.profile().iconSize : 0;
    const std::int32_t margin = kMargin * bx / 4;
    const std::int32_t screenRoom =
        display.profile().handheldShell ? display.width() : display.width() * 5 / 8;
    // The icon takes its own side and one more margin. With 640 pixels of room, margins of 10 and
    // an icon of 32, the text gets 640 - 30 - 42 = 568. The floor of one base width keeps the room
    // positive on a very narrow screen.
    const std::int32_t textRoom =
        std::max(bx, screenRoom - 3 * margin - (icon ? iconSide + margin : 0));
    // kDtNoPrefix must agree with kSsNoPrefix on the text control below, or an ampersand would be
    // measured one way and drawn another.
    const gdi::TextLayout measured = gdi::layoutText(
        *real, body, {0, 0, textRoom, 0}, platform::kDtWordBreak | platform::kDtNoPrefix);
    // With a base of 6, an icon of 32 and a margin of 10 pixels, the text starts at 7 + 28 = 35
    // units.
    const std::int16_t textX = icon ? static_cast<std::int16_t>(kMargin + unitsX(iconSide + margin, bx))
                                    : kMargin;
    // An empty text still gets a control at least one unit wide.
    const std::int16_t textWidth = unitsX(std::max(measured.extent.width(), 1), bx);
    // At least as tall as the icon, so that the buttons below clear it when the text is a single
    // line.
    const std::int16_t textHeight = unitsY(std::max(measured.result, iconSide), by);
    const std::int16_t buttonsWidth =
        static_cast<std::int16_t>(set->count * kButtonWidth + (set->count - 1) * kButtonGap);
    // Two buttons take 2 * 50 + 4 = 104 units, so such a box is at least 118 wide however short
    // its text; one with a single button is at least 64.
    const std::int16_t boxWidth = static_cast<std::int16_t>(
        std::max<int>(textX + textWidth + kMargin, buttonsWidth + 2 * kMargin));

    // Room for the text, two buttons and the icon. Slots left over are cut off by `count` when the
    // span is made.
    std::array<platform::DialogItem, 4> items{};
    items[0].windowClass = platform::kClassAtomStatic;
    items[0].text = std::u16string_view(body);
    items[0].id = 0xFFFF;
    items[0].style = platform::kWsVisible | platform::kSsLeft | style::kSsNoPrefix;
    items[0].x = textX;
    items[0].y = kMargin;
    items[0].cx = textWidth;
    items[0].cy = textHeight;
    // Asking for the second button on a box with only OK is ignored, so the one button stays the
    // default.
    const bool secondDefault = (type & platform::kMbDefButton2) != 0 && set->count == 2;
    const std::int16_t buttonsLeft = static_cast<std::int16_t>((boxWidth - buttonsWidth) / 2);
    for (int i = 0; i < set->count; ++i) {
        platform::DialogItem& b = items[static_cast<std::size_t>(i) + 1];
        b.windowClass = platform::kClassAtomButton;
        b.text = set->texts[i];
        b.id = static_cast<std::uint32_t>(set->ids[i]);
        // True for exactly one button: for i = 0 when secondDefault is false, for i = 1 when it is
        // true.
        const bool isDefault = (i == 1) == secondDefault;
        b.style = platform::kWsVisible | platform::kWsTabStop |
                  (isDefault ? platform::kBsDefPushButton : platform::kBsPushButton);
        b.cx = kButtonWidth;
        b.cy = kButtonHeight;
        b.x = static_cast<std::int16_t>(buttonsLeft + i * (kButtonWidth + kButtonGap));
        b.y = static_cast<std::int16_t>(kMargin + textHeight + kMargin);
    }
    // The icon goes straight after the last button, in slot 2 or 3, so the used items stay
    // contiguous.
    std::size_t count = static_cast<std::size_t>(set->count) + 1;
    if (icon) {
        platform::DialogItem& picture = items[count++];
        picture.windowClass = platform::kClassAtomStatic;
        picture.id = kIconId;
        picture.style = platform::kWsVisible | platform::kSsIcon;
        picture.x = kMargin;
        picture.y = kMargin;
        picture.cx = unitsX(iconSide, bx);
        picture.cy = unitsY(iconSide, by);
    }
    platform::DialogTemplate box;
    box.style = platform::kWsPopup | platform::kWsCaption | platform::kDsModalFrame |
                platform::kDsSetFont | platform::kDsCenter | platform::kWsVisible;
    box.cx = boxWidth;
    box.cy = static_cast<std::int16_t>(kMargin + textHeight + kMargin + kButtonHeight + kMargin);
    box.caption = title;
    box.font.present = true;
    box.font.pointSize = 8;
    box.font.face = u"Tahoma";
    // The template only views `items`, so the array has to outlive runModal, as a local of run
    // does.
    box.items = std::span<const platform::DialogItem>(items.data(), count);
    if ((type & platform::kMbTopmost) != 0) {
        box.exStyle |= platform::kWsExTopmost;
    }
    // Lives on this stack frame. The procedure gets it by reference, which holds because run stays
    // in runModal while the dialog is up.
    Box context{this, number, type & platform::kMbTypeMask, type & platform::kMbIconMask};
    DialogRequest request;
    request.dialog = &box;
    request.parent = owner;
    request.procedure = platform::onContext<&MessageBoxes::procedure>;
    request.context = &context;
    request.messageBox = true;
    const kernel::BlockNote what("messageBox (waiting for an answer, thread %u)", self.id());
    const auto answer = station_.dialogs().runModal(self, request, &what);
    // Looked up afresh, as the ring may have moved on during the wait. A box that went without an
    // answer keeps `answered` false, so the cleared window is what stops open from reporting it.
    if (MessageBoxRecord* record = records_.numbered(number)) {
        record->window = {};
    }
    // The answer is the id of the button pressed, or 0 when the box went otherwise.
    if (!answer) {
        self.lastError = answer.error();
        return 0;
    }
    return static_cast<int>(*answer);
}

// Returns 1 for the two messages it handles and 0 for the rest.
std::intptr_t MessageBoxes::procedure(Box& box, platform::Hwnd dialog, std::uint32_t message,
                                      platform::WParam wParam, platform::LParam) {
    WindowStation& station = box.self->station_;
    // Null only once a thousand later boxes have pushed this one's record out of the ring.
    MessageBoxRecord* record = box.self->records_.numbered(box.record);
    switch (message) {
        case platform::kWmInitDialog:
            if (record != nullptr) {
                record->window = dialog;
            }
            if (Window* w = station.windows().find(dialog)) {
                // A box without an icon has no such child, and this step is skipped.
                if (Window* picture = station.windows().child(*w, kIconId)) {
                    if (auto* icon = dynamic_cast<StaticControl*>(picture->control.get())) {
                        icon->setSystemIcon(box.icon);
                    }
                }
            }
            if (Window* w = station.windows().find(dialog)) {
                station.placement().activate(*w);
            }
            return 1;
        case platform::kWmCommand: {
            int id = platform::loWord(wParam);
            // Escape and the close box arrive as Cancel, which a box with only OK has no button
            // for.
            if (id == platform::kIdCancel && box.buttons == platform::kMbOk) {
                id = platform::kIdOk;
            }
            // Not null here: run checked the same button bits before it showed the box.
            const ButtonSet* set = buttonSet(box.buttons);
            const bool known =
                std::find(set->ids, set->ids + set->count, id) != set->ids + set->count;
            // An id the box has no button for is dropped, so Cancel leaves a Yes and No box open.
            if (known) {
                if (record != nullptr) {
                    record->answered = true;
                    record->answer = id;
                }
                if (Window* w = station.windows().find(dialog)) {
                    station.dialogs().end(*w, id);
                }
            }
            return 1;
        }
        default:
            return 0;
    }
}

// The outer loop follows the z-order, so the front window wins over the newest record. The result
// points into the ring; do not keep it while more boxes may be added.
const MessageBoxRecord* MessageBoxes::open() const {
    WindowStation& station = station_;
    for (platform::Hwnd h : station.windows().zOrder()) {
        for (const MessageBoxRecord& r : records_) {
            if (!r.answered && r.window == h) {
                return &r;
            }
        }
    }
    return nullptr;
}

}  // namespace sim::ui
