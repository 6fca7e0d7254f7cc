#include "sim/ui/message_boxes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

namespace {

struct ButtonSet {
    std::uint32_t type;
    int count;
    int ids[2];
    const char16_t* texts[2];
};

constexpr ButtonSet kButtonSets[] = {
    {platform::kMbOk, 1, {platform::kIdOk, 0}, {u"OK", nullptr}},
    {platform::kMbOkCancel, 2, {platform::kIdOk, platform::kIdCancel}, {u"OK", u"Cancel"}},
    {platform::kMbYesNo, 2, {platform::kIdYes, platform::kIdNo}, {u"Yes", u"No"}},
};

const ButtonSet* buttonSet(std::uint32_t type) {
    for (const ButtonSet& set : kButtonSets) {
        if (set.type == (type & platform::kMbTypeMask)) {
            return &set;
        }
    }
    return nullptr;
}

// The box's size in dialog units: wide enough for a line of about 36 characters, as many
// lines as the text needs.
constexpr std::int16_t kBoxWidth = 150;
constexpr std::int16_t kTextChars = 36;

std::int16_t textLines(std::u16string_view text) {
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        lines += 1 + static_cast<int>((end - start) / kTextChars);
        start = end + 1;
    }
    return static_cast<std::int16_t>(std::max(lines, 1));
}

}  // namespace

int MessageBoxes::run(kernel::SimThread& self, platform::Hwnd owner, const char16_t* text,
                      const char16_t* caption, std::uint32_t type) {
    const ButtonSet* set = buttonSet(type);
    if (set == nullptr) {
        self.lastError = platform::kErrorInvalidParameter;
        return 0;
    }
    const std::u16string body = text != nullptr ? text : u"";
    const std::u16string title = caption != nullptr ? caption : u"";
    kernel::KernelProcess* process = self.process();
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
    const std::uint64_t number = records_.total() - 1;

    const std::int16_t textHeight = static_cast<std::int16_t>(textLines(body) * 8);
    std::array<platform::DialogItem, 3> items{};
    items[0].windowClass = platform::kClassAtomStatic;
    items[0].text = std::u16string_view(body);
    items[0].id = 0xFFFF;
    items[0].style = platform::kWsVisible | platform::kSsLeft;
    items[0].x = 7;
    items[0].y = 7;
    items[0].cx = kBoxWidth - 14;
    items[0].cy = textHeight;
    const bool secondDefault = (type & platform::kMbDefButton2) != 0 && set->count == 2;
    for (int i = 0; i < set->count; ++i) {
        platform::DialogItem& b = items[static_cast<std::size_t>(i) + 1];
        b.windowClass = platform::kClassAtomButton;
        b.text = set->texts[i];
        b.id = static_cast<std::uint32_t>(set->ids[i]);
        const bool isDefault = (i == 1) == secondDefault;
        b.style = platform::kWsVisible | platform::kWsTabStop |
                  (isDefault ? platform::kBsDefPushButton : platform::kBsPushButton);
        b.cx = 50;
        b.cy = 14;
        b.x = static_cast<std::int16_t>(kBoxWidth / 2 - set->count * 27 + 2 + i * 54);
        b.y = static_cast<std::int16_t>(textHeight + 14);
    }
    platform::DialogTemplate box;
    box.style = platform::kWsPopup | platform::kWsCaption | platform::kDsModalFrame |
                platform::kDsSetFont | platform::kDsCenter | platform::kWsVisible;
    box.cx = kBoxWidth;
    box.cy = static_cast<std::int16_t>(textHeight + 35);
    box.caption = title;
    box.font.present = true;
    box.font.pointSize = 8;
    box.font.face = u"Tahoma";
    box.items = std::span<const platform::DialogItem>(items.data(),
                                                      static_cast<std::size_t>(set->count) + 1);
    if ((type & platform::kMbTopmost) != 0) {
        box.exStyle |= platform::kWsExTopmost;
    }
    Box context{this, number, type & platform::kMbTypeMask};
    DialogRequest request;
    request.dialog = &box;
    request.parent = owner;
    request.procedure = platform::onContext<&MessageBoxes::procedure>;
    request.context = &context;
    request.messageBox = true;
    const kernel::BlockNote what("messageBox (waiting for an answer, thread %u)", self.id());
    std::uint32_t error = 0;
    const std::intptr_t answer = station_.dialogs().runModal(self, request, &error, &what);
    if (MessageBoxRecord* record = records_.numbered(number)) {
        record->window = {};
    }
    if (answer < 0) {
        self.lastError = error;
        return 0;
    }
    return static_cast<int>(answer);
}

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
                station.placement().activate(*w);
            }
            return 1;
        case platform::kWmCommand: {
            int id = platform::loWord(wParam);
            if (id == platform::kIdCancel && box.buttons == platform::kMbOk) {
                id = platform::kIdOk;
            }
            const ButtonSet* set = buttonSet(box.buttons);
            const bool known =
                std::find(set->ids, set->ids + set->count, id) != set->ids + set->count;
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
