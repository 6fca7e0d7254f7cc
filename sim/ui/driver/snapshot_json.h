#pragma once
// The pieces of a screen snapshot as JSON: rectangles, fonts, control states, drawn texts and
// the records of message boxes and beeps. Keys keep the order written, so the same screen
// always gives the same text.
// Only the declarations: the whole of nlohmann/json.hpp costs every file that includes it some
// seconds of compiling, and most files reach this header through the operator without reading
// JSON. Files that build or read the JSON include <nlohmann/json.hpp> themselves.
#include <nlohmann/json_fwd.hpp>

#include "platform/windows.h"
#include "sim/ui/beep_log.h"
#include "sim/ui/controls/control.h"
#include "sim/ui/font_table.h"
#include "sim/ui/gdi/text_record.h"
#include "sim/ui/message_boxes.h"
#include "sim/ui/window.h"

namespace sim::ui {

using SnapshotJson = nlohmann::ordered_json;

SnapshotJson rectJson(const platform::Rect& rect);
// A window handle; null for none.
SnapshotJson handleJson(platform::Hwnd handle);
SnapshotJson fontJson(const std::optional<FontInfo>& font);
SnapshotJson controlStateJson(const ControlState& state);
SnapshotJson textRecordJson(const gdi::TextRecord& text);
SnapshotJson messageBoxJson(const MessageBoxRecord& box);
SnapshotJson beepJson(const BeepRecord& beep);
const char* titleButtonName(TitleButton button);

}  // namespace sim::ui
