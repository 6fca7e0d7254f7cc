/*
 * Converts the window system's plain records into JSON values that the snapshot puts together. The
 * functions keep no state and do not depend on call order; the larger ones use `rectJson` and
 * `handleJson` for their parts. UTF-16 texts become UTF-8 on the way, and a missing handle or font
 * becomes null, so its key stays in place.
 */
#include "sim/ui/driver/snapshot_json.h"

#include <nlohmann/json.hpp>

#include "host/text/utf.h"

namespace sim::ui {

// Gives edges, not sizes: a width is right minus left. A braced list whose elements are all pairs
// starting with a string becomes a JSON object, here and below.
SnapshotJson rectJson(const platform::Rect& rect) {
    return {{"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}};
}

SnapshotJson handleJson(platform::Hwnd handle) {
    // Both branches are spelled as SnapshotJson because the conditional needs one common type for
    // a number and a null.
    return handle.valid() ? SnapshotJson(handle.value) : SnapshotJson(nullptr);
}

SnapshotJson fontJson(const std::optional<FontInfo>& font) {
    if (!font) {
        // Converts to a JSON null, not to an empty object.
        return nullptr;
    }
    return {{"face", host::text::utf8(font->face)},
            {"height", font->height},
            {"weight", font->weight},
            {"italic", font->italic},
            {"charset", font->charset},
            {"pitchAndFamily", font->pitchAndFamily}};
}

// The same keys are written for each kind of control, so a reader must go by the window's "kind"
// to know which of them matter. "items" and "itemRects" are filled separately, and nothing here
// makes their lengths agree.
SnapshotJson controlStateJson(const ControlState& state) {
    SnapshotJson items = SnapshotJson::array();
    for (const std::u16string& item : state.items) {
        items.push_back(host::text::utf8(item));
    }
    SnapshotJson itemRects = SnapshotJson::array();
    for (const platform::Rect& r : state.itemRects) {
        itemRects.push_back(rectJson(r));
    }
    return {{"check", state.check},
            {"pushed", state.pushed},
            {"selection", state.selection},
            {"items", std::move(items)},
            {"dropped", state.dropped},
            {"rangeMin", state.rangeMin},
            {"rangeMax", state.rangeMax},
            {"position", state.position},
            {"step", state.step},
            {"readOnly", state.readOnly},
            {"imageResource", state.imageResource},
            {"imageHandle", state.imageHandle},
            {"itemRects", std::move(itemRects)}};
}

SnapshotJson textRecordJson(const gdi::TextRecord& text) {
    // The record holds four loose edges; they are gathered into a Rect so that "rect" has the same
    // form as elsewhere.
    return {{"text", host::text::utf8(text.text)},
            {"rect", rectJson({text.left, text.top, text.right, text.bottom})},
            {"format", text.format},
            {"color", text.color},
            {"background", text.background},
            {"opaque", text.opaque},
            {"font", text.font},
            {"clippedInk", text.clippedInk}};
}

// "answer" is written whether or not the box has been answered, so read "answered" first.
SnapshotJson messageBoxJson(const MessageBoxRecord& box) {
    return {{"time", box.time},
            {"process", box.process},
            {"processId", box.processId},
            {"thread", box.threadId},
            {"owner", handleJson(box.owner)},
            {"window", handleJson(box.window)},
            {"text", host::text::utf8(box.text)},
            {"caption", host::text::utf8(box.caption)},
            {"type", box.type},
            {"answered", box.answered},
            {"answer", box.answer}};
}

SnapshotJson beepJson(const BeepRecord& beep) {
    return {{"time", beep.time},
            {"process", beep.process},
            {"processId", beep.processId},
            {"thread", beep.threadId},
            {"type", beep.type}};
}

const char* titleButtonName(TitleButton button) {
    switch (button) {
        case TitleButton::None:
            return "none";
        case TitleButton::Done:
            return "done";
        case TitleButton::Cancel:
            return "x";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new button is not handled.
    return "none";
}

}  // namespace sim::ui
